// What the session update functions cost next to the bare decode of the same messages, in the same run.
//
//   bench_session [google benchmark flags]          timings, e.g. --benchmark_format=json; the ratios
//                                                   follow on stderr
//   bench_session --case=NAME --iterations=N         N steps of one case with instrumentation on only
//                                                   around them, for:
//   valgrind --tool=callgrind --instr-atstart=no bench_session --case=apply_mixed --iterations=200
//                                                   (scripts/bench-callgrind.sh session runs every case)
//   bench_session --list                             the case names, each with its baseline (or -)
//
// Cases:
//   bare_decode_mixed, apply_mixed    one second of traffic per step: a 64-player update, 20 map updates
//                                     of 64 players, one chat line; bare = read the fields only
//   bare_decode_players               one 64-player update per step
//   apply_players_same                the same, applied; names and SteamIDs as in the previous update
//   apply_players_changing            the same, applied; every name and SteamID differs from the last
//   ping_sample                       one addPingSample per step

#include "benchharness.h"
#include "iremoteservermessagehandler.h"
#include "messagetable.h"
#include "sessionstate.h"
#include "sessionupdates.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerupdate.h"
#include "steppedclock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPlayers = 64;
constexpr int kMapUpdatesPerSecond = 20;

struct Payload
{
    int type;
    std::vector<uint8_t> bytes; // after the type byte
};

Payload encode(const IVTRNetMessage& m)
{
    std::vector<uint8_t> buf(16384);
    ByteBufWrite w(buf.data(), int32_t(buf.size()));
    m.WriteFields(w);
    buf.resize(size_t(w.pos));
    return Payload{m.GetType(), std::move(buf)};
}

Payload playerUpdate(int generation)
{
    SVC_PlayerUpdate m;
    m.count = kPlayers;
    for (int i = 0; i < kPlayers; ++i) {
        PlayerEntry& e = m.entries[i];
        e.index = uint16_t(i);
        std::snprintf(e.name, sizeof e.name, "Player %d of generation %d", i, generation);
        e.steamId = 0x0110000100000000ULL + uint64_t(i * 2 + generation);
        e.frags = i;
        e.deaths = i / 2;
        e.team = uint16_t(2 + i % 2);
        e.playerClass = uint16_t(i % 10);
        e.address = 0x0100000AU + uint32_t(i);
        e.timeOnServer = 600 + i;
    }
    return encode(m);
}

Payload mapUpdate(int tick)
{
    SVC_MapPlayerUpdate m;
    m.count = kPlayers;
    for (int i = 0; i < kPlayers; ++i) {
        MapPlayerEntry& e = m.entries[i];
        e.index = uint16_t(i);
        e.flags = kMapPosition | kMapVelocity | kMapHealth | (tick == 0 ? kMapAlive | kMapMaxHealth : 0);
        e.alive = true;
        e.x = int16_t(i * 40 + tick * 5);
        e.y = int16_t(-i * 30 + tick * 3);
        e.vx = 100;
        e.vy = 60;
        e.health = int16_t(100 - tick);
        e.maxHealth = 125;
    }
    return encode(m);
}

Payload chatLine()
{
    SVC_PlayerChat m;
    m.index = 3;
    m.flags = kChatTeam;
    std::strcpy(m.text, "push the cart, everyone on the cart please");
    return encode(m);
}

// Does nothing with what was read: the baseline.
class BareHandler : public IRemoteServerMessageHandler
{
public:
    bool ProcessPlayerUpdate(SVC_PlayerUpdate* m) override { return keep(m->count); }
    bool ProcessPlayerDisconnect(SVC_PlayerDisconnect*) override { return true; }
    bool ProcessServerInfo(SVC_ServerInfo*) override { return true; }
    bool ProcessLogData(SVC_LogData*) override { return true; }
    bool ProcessVoiceData(SVC_VoiceData*) override { return true; }
    bool ProcessStatusMessage(SVC_StatusMessage*) override { return true; }
    bool ProcessPingResponse(SVC_PingResponse*) override { return true; }
    bool ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* m) override { return keep(m->count); }
    bool ProcessMapChange(SVC_MapChange*) override { return true; }
    bool ProcessPlayerChat(SVC_PlayerChat* m) override { return keep(m->flags); }
    bool ProcessAdminChat(SVC_AdminChat*) override { return true; }
    bool ProcessAdminUpdate(SVC_AdminUpdate*) override { return true; }
    bool ProcessAdminDisconnect(SVC_AdminDisconnect*) override { return true; }
    bool ProcessMapList(SVC_MapList*) override { return true; }

private:
    template <typename T> static bool keep(T value)
    {
        benchmark::DoNotOptimize(value);
        return true;
    }
};

// What a console handler does, without the signals.
class ApplyHandler : public BareHandler
{
public:
    explicit ApplyHandler(SessionState& state) : m_state(state) {}

    bool ProcessPlayerUpdate(SVC_PlayerUpdate* m) override
    {
        benchmark::DoNotOptimize(session::applyPlayerUpdate(m_state, *m));
        return true;
    }
    bool ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* m) override
    {
        const session::MapPlayerUpdateResult r = session::applyMapPlayerUpdate(m_state, *m);
        benchmark::DoNotOptimize(r.playersUpdated);
        return true;
    }

private:
    SessionState& m_state;
};

// The clock of the run: a map update stands for 50 ms of game and local time, so the history holds what
// it holds on a live server and the anchor stays put.
using SimulatedClock = SteppedClock;

// Plays a list of payloads through the registered message objects, as the dispatcher does.
class StreamCase : public benchharness::Step
{
public:
    StreamCase(bool apply, std::vector<std::vector<Payload>> steps)
        : m_handler(apply ? static_cast<IRemoteServerMessageHandler*>(new ApplyHandler(m_state))
                          : new BareHandler),
          m_messages(createRegisteredMessages(m_handler.get())), m_steps(std::move(steps))
    {
        m_state.reset();
    }

    void step() override
    {
        for (Payload& p : m_steps[m_next]) {
            if (p.type == SVC_MapPlayerUpdate::kType) {
                SimulatedClock::advance(1.0 / kMapUpdatesPerSecond);
                ByteBufWrite w(p.bytes.data(), int32_t(p.bytes.size()));
                w.writeF64(getcurtime() + 1000.0);
            }
            ByteBufRead buf(p.bytes.data(), int32_t(p.bytes.size()));
            dispatchMessage(m_messages, p.type, buf,
                            [](DispatchFailure, const IVTRNetMessage&) { std::abort(); });
        }
        m_next = (m_next + 1) % m_steps.size();
    }

private:
    SessionState m_state;
    std::unique_ptr<IRemoteServerMessageHandler> m_handler;
    MessageList m_messages;
    std::vector<std::vector<Payload>> m_steps;
    size_t m_next = 0;
};

std::vector<std::vector<Payload>> mixedSecond()
{
    std::vector<Payload> second{playerUpdate(0)};
    for (int tick = 0; tick < kMapUpdatesPerSecond; ++tick) {
        second.push_back(mapUpdate(tick));
        if (tick == kMapUpdatesPerSecond / 2)
            second.push_back(chatLine());
    }
    return {second};
}

std::vector<std::vector<Payload>> playerUpdates(bool changing)
{
    if (!changing)
        return {{playerUpdate(0)}};
    return {{playerUpdate(0)}, {playerUpdate(1)}};
}

class PingCase : public benchharness::Step
{
public:
    void step() override
    {
        m_state.addPingSample(0.020 + (m_n++ & 7) * 0.001);
        benchmark::DoNotOptimize(m_state.averagePing);
    }

private:
    SessionState m_state;
    int m_n = 0;
};

// What one watched server's state costs before anyone talks or moves: the object and the heap its reset
// takes (no voice outputs: they come with a player's first voice).
size_t resetHeapBytes()
{
    auto state = std::make_unique<SessionState>(SessionState::Variant::Monitor);
    const size_t before = mallinfo2().uordblks;
    state->reset();
    return mallinfo2().uordblks - before;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimulatedClock::install();
    // Measured before the cases take their share of the heap, whose layout moves this figure by a chunk.
    const size_t resetBytes = resetHeapBytes();
    const std::vector<benchharness::Case> cases{
        {"bare_decode_mixed", "", 1, 0, [] { return std::make_unique<StreamCase>(false, mixedSecond()); }},
        {"apply_mixed", "bare_decode_mixed", 1, 0,
         [] { return std::make_unique<StreamCase>(true, mixedSecond()); }},
        {"bare_decode_players", "", 1, 0,
         [] { return std::make_unique<StreamCase>(false, playerUpdates(false)); }},
        {"apply_players_same", "bare_decode_players", 1, 0,
         [] { return std::make_unique<StreamCase>(true, playerUpdates(false)); }},
        {"apply_players_changing", "bare_decode_players", 1, 0,
         [] { return std::make_unique<StreamCase>(true, playerUpdates(true)); }},
        {"ping_sample", "", 1, 0, [] { return std::make_unique<PingCase>(); }},
    };
    benchharness::Options options;
    options.iterations = 1000;
    options.warmup = 4; // history storage and caches at their steady size
    options.context = [resetBytes] {
        benchmark::AddCustomContext("session_state_bytes", std::to_string(sizeof(SessionState)));
        benchmark::AddCustomContext("session_reset_heap_bytes", std::to_string(resetBytes));
    };
    return benchharness::run(argc, argv, cases, options);
}
