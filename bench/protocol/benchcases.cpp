/*
 * Builds streams of framed server messages and the step objects that consume them, and returns
 * both as named benchmark cases. Messages are filled from fixed formulas and packed by appendFrame
 * as a two-byte length, a type byte and the fields. makeBenchCases gives the same stream to a
 * receive case and to its baseline, so the two differ only in what they do with the bytes. Streams
 * end on a frame boundary, and the cases depend on it: one object is stepped over and over, and
 * each step reads the whole stream again.
 */
#include "benchcases.h"

#include "framereassembler.h"
#include "iremoteservermessagehandler.h"
#include "messagetable.h"
#include "svc_adminchat.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"
#include "svc_voicedata.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Binds to char arrays only, so a bare pointer does not compile. The length passed on leaves out
// the terminator.
template <size_t N> void set(char (&field)[N], const char* text)
{
    setStringField(field, text, int32_t(std::strlen(text)));
}

// The length prefix is big-endian and counts the type byte and the fields but not its own two
// bytes: a payload of 300 bytes follows 0x01 0x2C. Two bytes can express at most 65535, so a
// message must not encode to more than that.
void appendFrame(Bytes& stream, const IVTRNetMessage& msg)
{
    // Shared by all calls and overwritten by the next one; the bytes are copied into the stream
    // before returning.
    static uint8_t payload[0x10000];
    ByteBufWrite w(payload, sizeof payload);
    w.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(w);
    stream.push_back(uint8_t(w.pos >> 8));
    stream.push_back(uint8_t(w.pos));
    stream.insert(stream.end(), payload, payload + w.pos);
}

// --- the messages of the streams ---

SVC_PlayerUpdate players(int count)
{
    static const char* const kNames[] = {"sniper_joe", "Ärgerlich", "медведь", "Pyro Nr. 7", "xX_heavy_Xx"};
    SVC_PlayerUpdate m;
    m.count = uint8_t(count);
    // Fields vary with i, so entries differ in a repeatable way: entry 11 is "Ärgerlich" (11 % 5 =
    // 1) with 22 frags, team 3, class 3 and 550 credits, and is gagged.
    for (int i = 0; i < count; ++i) {
        PlayerEntry& e = m.entries[i];
        e.index = uint16_t(i);
        set(e.name, kNames[i % 5]);
        e.steamId = 0x0110000100000000ull + uint64_t(4000 + i);
        e.frags = 2 * i;
        e.deaths = i / 2;
        e.team = uint16_t(2 + i % 2);
        e.playerClass = uint16_t(1 + i % 9);
        e.address = 0x0A00A8C0u + uint32_t(i);
        e.credits = 50 * i;
        e.timeOnServer = 30 * i;
        e.gagged = i % 11 == 0;
    }
    return m;
}

SVC_MapPlayerUpdate mapPlayers(int count, double time, int32_t flags)
{
    SVC_MapPlayerUpdate m;
    m.gameTime = time;
    m.count = uint8_t(count);
    // The slopes keep 64 entries well inside int16_t: the last one has x = -2000 + 61 * 63 = 1843
    // and y = 1500 - 47 * 63 = -1461. Every field is filled, whatever flags says.
    for (int i = 0; i < count; ++i) {
        MapPlayerEntry& e = m.entries[i];
        e.index = uint16_t(i);
        e.flags = flags;
        e.alive = true;
        e.x = int16_t(-2000 + 61 * i);
        e.y = int16_t(1500 - 47 * i);
        e.vx = int16_t(120 - 3 * i);
        e.vy = int16_t(-80 + 2 * i);
        e.health = int16_t(150 - i);
        e.maxHealth = 150;
    }
    return m;
}

SVC_PlayerChat chat(int i)
{
    SVC_PlayerChat m;
    m.index = int16_t(i % 24);
    // The admin rule wins where both match: i = 24 becomes an admin console line, i = 9 a team
    // line, and i = 10 carries no flags.
    m.flags = i % 8 == 0 ? (kChatAdmin | kChatConsole) : (i % 3 == 0 ? kChatTeam : 0);
    set(m.adminName, "Moderatorin");
    set(m.text, i % 2 ? "gg, noch eine Runde auf 2fort?" : "medic! need a medic at the second point");
    return m;
}

// About one second of a busy 24-player game: map samples at 20 Hz, two talkers, a player refresh and
// the occasional chat, log and status line.
Bytes mixedSecond()
{
    Bytes s;
    SVC_VoiceData voice;
    voice.length = 28 * 4;
    for (int i = 0; i < voice.length; ++i)
        voice.data[i] = uint8_t(i * 13);
    SVC_LogData log;
    set(log.text, "L 12/18/2026 - 14:36:37: \"sniper_joe<3><[U:1:4003]><Red>\" killed \"medved<7>\"");
    SVC_StatusMessage status;
    set(status.text, "Round ends in 60 seconds");
    // The lone 0xFC byte in the host name is not valid UTF-8. Its escape ends there because t is
    // not a hex digit.
    SVC_ServerInfo info;
    set(info.hostname, "Gem\xfctliche Runde | 24/7 2fort");
    set(info.gameDir, "tf");
    info.maxPlayers = 24;
    info.timeLeft = 1200;
    SVC_AdminChat adminChat;
    set(adminChat.adminName, "root");
    set(adminChat.text, "map change after this round");
    SVC_PingResponse ping;
    ping.players = 24;
    ping.maxplayers = 24;
    SVC_PlayerDisconnect left;
    left.index = 7;

    // Twenty ticks give 20 map updates, 40 voice frames, 5 chat lines (ticks 1, 5, 9, 13, 17) and
    // 3 log lines (ticks 2, 9, 16). With the six frames after the loop the stream holds 74.
    for (int tick = 0; tick < 20; ++tick) {
        appendFrame(s, mapPlayers(24, 100.0 + tick * 0.05, tick % 4 ? kMapPosition | kMapVelocity : 0x1F));
        // The talkers alternate by tick, each sending two frames in a row.
        voice.index = uint16_t(tick % 2 ? 3 : 11);
        appendFrame(s, voice);
        appendFrame(s, voice);
        if (tick % 4 == 1)
            appendFrame(s, chat(tick));
        if (tick % 7 == 2)
            appendFrame(s, log);
    }
    appendFrame(s, players(24));
    appendFrame(s, status);
    appendFrame(s, info);
    appendFrame(s, adminChat);
    appendFrame(s, ping);
    appendFrame(s, left);
    return s;
}

// Jumps from prefix to prefix without checking that a payload is complete, so the count holds only
// for whole frames, as appendFrame writes them. It becomes the item count by which the per-message
// figures are divided.
int countFrames(const Bytes& s)
{
    int n = 0;
    for (size_t off = 0; off + 2 <= s.size(); off += 2 + ((s[off] << 8) | s[off + 1]))
        ++n;
    return n;
}

// --- the code under measurement ---

// Keeps the decoded values alive without doing real work with them.
class SumHandler : public IRemoteServerMessageHandler
{
public:
    bool ProcessPlayerUpdate(SVC_PlayerUpdate* m) override { return add(m->count + m->entries[0].frags); }
    bool ProcessPlayerDisconnect(SVC_PlayerDisconnect* m) override { return add(m->index); }
    bool ProcessServerInfo(SVC_ServerInfo* m) override { return add(m->maxPlayers); }
    bool ProcessLogData(SVC_LogData* m) override { return add(uint8_t(m->text[0])); }
    bool ProcessVoiceData(SVC_VoiceData* m) override { return add(m->length); }
    bool ProcessStatusMessage(SVC_StatusMessage* m) override { return add(uint8_t(m->text[0])); }
    bool ProcessPingResponse(SVC_PingResponse* m) override { return add(m->players); }
    bool ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* m) override { return add(m->count + m->entries[0].x); }
    bool ProcessMapChange(SVC_MapChange* m) override { return add(uint8_t(m->mapName[0])); }
    bool ProcessPlayerChat(SVC_PlayerChat* m) override { return add(m->flags); }
    bool ProcessAdminChat(SVC_AdminChat* m) override { return add(uint8_t(m->text[0])); }
    bool ProcessAdminUpdate(SVC_AdminUpdate* m) override { return add(m->count); }
    bool ProcessAdminDisconnect(SVC_AdminDisconnect* m) override { return add(m->index); }
    bool ProcessMapList(SVC_MapList* m) override { return add(m->count); }

    // Public because ReceiveCase adds to it directly when it does not decode. It is not reset
    // between steps; being unsigned, it wraps on overflow and on negative fields.
    uint64_t sum = 0;

private:
    bool add(uint64_t v)
    {
        sum += v;
        return true;
    }
};

// Ends the process rather than skipping the message: a case that dropped frames would report a
// time for less work than its item count claims.
[[noreturn]] void dispatchFailed(DispatchFailure, const IVTRNetMessage& msg)
{
    std::fprintf(stderr, "%s failed\n", msg.GetName());
    std::abort();
}

// The receive path: one read into the reassembly buffer, then every frame cut and dispatched.
class ReceiveCase : public benchharness::Step
{
public:
    ReceiveCase(Bytes stream, bool decode)
        : m_stream(std::move(stream)), m_decode(decode), m_registered(createRegisteredMessages(&m_handler))
    {
    }

    void step() override
    {
        // The whole stream goes in at once, so it must fit the reassembler's buffer.
        m_reassembler->append(m_stream.data(), int(m_stream.size()));
        // Without decoding, only the type and the reader's size are summed, which leaves the cost
        // of cutting frames on its own.
        m_reassembler->drain([this](int type, ByteBufRead& reader) {
            if (m_decode)
                dispatchMessage(m_registered, type, reader, dispatchFailed);
            else
                m_handler.sum += uint64_t(type) + uint64_t(reader.size);
            return true;
        });
        benchmark::DoNotOptimize(m_handler.sum);
    }

private:
    Bytes m_stream;
    bool m_decode;
    // Must stay declared before m_registered, which is built with its address: members are
    // initialised in declaration order.
    SumHandler m_handler;
    MessageList m_registered;
    std::unique_ptr<FrameReassembler> m_reassembler = std::make_unique<FrameReassembler>();
};

// The bare minimum over the same bytes: one read into a buffer, then per frame the length prefix and a
// copy of the payload.
class BaselineCase : public benchharness::Step
{
public:
    explicit BaselineCase(Bytes stream) : m_stream(std::move(stream)) {}

    void step() override
    {
        const int n = int(m_stream.size());
        std::memcpy(m_receive.get(), m_stream.data(), size_t(n));
        const uint8_t* rx = m_receive.get();
        uint64_t sum = 0;
        for (int off = 0; n - off >= 2;) {
            // Same big-endian prefix as appendFrame writes. The check below stops at an incomplete
            // payload before it is copied.
            const int length = (rx[off] << 8) | rx[off + 1];
            if (n - off < length + 2)
                break;
            std::memcpy(m_payload, rx + off + 2, size_t(length));
            // Makes the compiler carry out the whole copy; the sum alone would need only the first
            // byte.
            benchmark::DoNotOptimize(m_payload);
            sum += m_payload[0];
            off += length + 2;
        }
        benchmark::DoNotOptimize(sum);
    }

private:
    Bytes m_stream;
    std::unique_ptr<uint8_t[]> m_receive{new uint8_t[FrameReassembler::kCapacity]};
    // Holds the longest payload a two-byte prefix can announce, so the copy needs no further
    // bound.
    uint8_t m_payload[0x10000];
};

// How frames were cut before: after every frame the rest of the buffer moved to the front.
class MemmoveCase : public benchharness::Step
{
public:
    explicit MemmoveCase(Bytes stream) : m_stream(std::move(stream)) {}

    void step() override
    {
        uint8_t* buf = m_receive.get();
        // Appends behind any leftover bytes. Whole frames bring m_buffered back to 0 by the end of
        // a step, and only then does a stream close to kCapacity fit again.
        std::memcpy(buf + m_buffered, m_stream.data(), m_stream.size());
        m_buffered += int(m_stream.size());
        while (m_buffered >= 2) {
            const int length = (buf[0] << 8) | buf[1];
            if (m_buffered < length + 2)
                break;
            // The reader spans everything buffered, not just this frame, and starts behind the
            // length prefix.
            ByteBufRead reader(buf, m_buffered);
            reader.pos = 2;
            m_sum += uint64_t(reader.readU8()) + uint64_t(reader.size);
            m_buffered -= length + 2;
            // Source and destination overlap, hence memmove. The bytes moved grow with the square
            // of the frame count: 13107 frames of 10 bytes add up to about 859 MB per step for a
            // stream of 131 KB.
            std::memmove(buf, buf + length + 2, size_t(m_buffered));
        }
        benchmark::DoNotOptimize(m_sum);
    }

private:
    Bytes m_stream;
    std::unique_ptr<uint8_t[]> m_receive{new uint8_t[FrameReassembler::kCapacity]};
    int m_buffered = 0;
    uint64_t m_sum = 0;
};

// ReadFields alone over one payload, without the reassembly and dispatch around it.
class DecodeCase : public benchharness::Step
{
public:
    DecodeCase(std::unique_ptr<IVTRNetMessage> msg, Bytes payload)
        : m_msg(std::move(msg)), m_payload(std::move(payload))
    {
    }

    void step() override
    {
        ByteBufRead reader(m_payload.data(), int(m_payload.size()));
        reader.pos = 1; // after the type byte
        // The same message object is read into on every step, so its construction is not part of
        // the time.
        m_msg->ReadFields(reader);
        benchmark::DoNotOptimize(reader.pos);
    }

private:
    std::unique_ptr<IVTRNetMessage> m_msg;
    Bytes m_payload;
};

// fill gets the frame's index and returns a message; its bytes are in the stream before that
// temporary is destroyed.
template <typename Fill> Bytes repeatedFrames(int count, Fill fill)
{
    Bytes s;
    for (int i = 0; i < count; ++i)
        appendFrame(s, fill(i));
    return s;
}

// 13107 frames of 10 bytes: the receive buffer as full as such frames can make it.
Bytes fullBufferOfSmallFrames()
{
    SVC_StatusMessage small;
    set(small.text, "abcdef");
    Bytes s = repeatedFrames(FrameReassembler::kCapacity / 10, [&](int) { return small; });
    // Ten bytes are two of prefix, one of type and seven for the six-letter text. Longer frames
    // would overrun the receive buffer and shorter ones would not fill it, so a change in the
    // encoding stops the program here.
    if (s.size() != size_t(FrameReassembler::kCapacity / 10 * 10)) {
        std::fprintf(stderr, "small frames are not 10 bytes\n");
        std::abort();
    }
    return s;
}

} // namespace

std::vector<benchharness::Case> makeBenchCases()
{
    std::vector<benchharness::Case> cases;
    // The cases over a stream share one object between measurements: the streams are large to build. The
    // objects come from make_unique: make_shared's counter in front of them would shift their buffers, and
    // that alone takes player_chat_baseline from 0.9 to 3.5 us.
    auto add = [&](const std::string& name, const std::string& baseline, const Bytes& stream,
                   std::shared_ptr<benchharness::Step> step) {
        // The item count is taken from the stream itself, so cases over the same stream agree on
        // it.
        cases.push_back({name, baseline, countFrames(stream), (long long)stream.size(),
                         benchharness::same(std::move(step))});
    };
    // Adds a case and its baseline over identical bytes. The two are linked by name alone: the
    // harness looks up the string with _baseline appended.
    auto receive = [&](const std::string& name, const Bytes& stream, bool decode) {
        add(name, name + "_baseline", stream, std::make_unique<ReceiveCase>(stream, decode));
        add(name + "_baseline", "", stream, std::make_unique<BaselineCase>(stream));
    };
    // Sixteen 64-entry updates are about 48 KB, a few socket reads' worth.
    receive("player_update", repeatedFrames(16, [](int) { return players(64); }), true);
    receive("map_player_update", repeatedFrames(16, [](int i) { return mapPlayers(64, i * 0.05, 0x1F); }),
            true);
    receive("player_chat", repeatedFrames(256, chat), true);
    receive("mixed_stream", mixedSecond(), true);
    {
        Bytes frame;
        appendFrame(frame, players(64));
        // Drops the length prefix but keeps the type byte, which DecodeCase steps over.
        const Bytes payload(frame.begin() + 2, frame.end());
        cases.push_back({"decode_player_update", "", 1, (long long)payload.size(),
                         benchharness::same(
                             std::make_unique<DecodeCase>(std::make_unique<SVC_PlayerUpdate>(), payload))});
    }
    const Bytes full = fullBufferOfSmallFrames();
    receive("drain_full_buffer", full, false);
    // This case and the next borrow the baseline that receive has just added, so they must run
    // over the same stream for the ratios to mean anything.
    add("drain_full_buffer_decode", "drain_full_buffer_baseline", full,
        std::make_unique<ReceiveCase>(full, true));
    add("drain_full_buffer_memmove", "drain_full_buffer_baseline", full, std::make_unique<MemmoveCase>(full));
    return cases;
}
