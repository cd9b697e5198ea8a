// The console's whole receive path without a socket, next to the bare decode of the same bytes, in one run.
//
//   bench_console [google benchmark flags]         timings as JSON on stdout (--benchmark_format=console for
//                                                  a table), the ratios on stderr
//   bench_console --case=NAME --iterations=N       N steps of one case, instrumentation on only around them:
//   valgrind --tool=callgrind --instr-atstart=no bench_console --case=ingest_mixed --iterations=100
//                                                  (scripts/bench-callgrind.sh console runs every case)
//   bench_console --list                           the case names, each with its baseline (or -)
//
// Cases:
//   decode_mixed, ingest_mixed   one second of traffic per step, as one read into the receive buffer: a
//                                64-player update, 20 map updates of 64 players, 5 chat lines. decode =
//                                reassembly and ReadFields only; ingest = reassembly, then the main window's
//                                findPacketHandler, handlers, session state and signals, with the rewind
//                                ring not started (no login)
//   ingest_recorded              ingest_mixed with the rewind ring recording, as after a login (its baseline
//                                is ingest_mixed: the ratio is the recording's cost)
//   update_info                  one updatedServerData(): the status window rewrites map, limits and
//                                friendly fire
//   ping_response                one status window pingResponse: round trip, ping history, two labels
//   players_repaint              the players table of 128 players repainted offscreen, nothing changed
//   players_update               a 64-entry player update applied, the table refreshed and repainted
//   players_join_leave           one player leaving or joining, the table refreshed and repainted
//   players_update_marked        players_update with a player store: a quarter of the players flagged, an
//                                eighth with notes (its baseline is players_update: the flag column's cost)
//   map_*                        the map window's tick and paint beside the bare picture (mapbench.h)
//   bare_chat_append, chat_line  one chat line into a full chat view (5000 lines) with its repaint: a bare
//                                QPlainTextEdit's appendPlainText, and the chat window's handleChat
//   bare_rcon_append, rcon_line  the same for one server log line in the rcon window (colours on)
//   ..._100                      the same with 100 lines per step and one repaint, as one pass of the event
//                                loop shows the lines that arrived during it
//   bench_console --memory       the chat and rcon views' heap after 5 000 and 50 000 lines
//
// Settings go to a temporary folder; the stats service is switched off, so nothing leaves the machine.

#include "benchharness.h"
#include "consolerecorder.h"
#include "consolesettings.h"
#include "framereassembler.h"
#include "mainwindow.h"
#include "mapbench.h"
#include "messagetable.h"
#include "nologinhandback.h"
#include "playerscases.h"
#include "sessionstate.h"
#include "statuswindow.h"
#include "steppedclock.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerupdate.h"
#include "talkcases.h"
#include "vtrresources.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPlayers = 64;
constexpr int kMapUpdatesPerSecond = 20;
constexpr int kChatLines = 5;
constexpr double kMapInterval = 1.0 / kMapUpdatesPerSecond;

// A map update stands for 50 ms of game and local time, so the movement history holds what it holds on a
// live server and the clock anchor stays put.
using SimulatedClock = SteppedClock;

void appendFrame(std::vector<uint8_t>& stream, const IVTRNetMessage& m)
{
    uint8_t payload[16384];
    ByteBufWrite w(payload, int32_t(sizeof payload));
    w.writeU8(uint32_t(m.GetType()));
    m.WriteFields(w);
    stream.push_back(uint8_t(w.pos >> 8));
    stream.push_back(uint8_t(w.pos));
    stream.insert(stream.end(), payload, payload + w.pos);
}

// One second of a busy server, and where the game time of each map update sits in it.
struct MixedStream
{
    std::vector<uint8_t> bytes;
    std::vector<size_t> gameTimeOffsets;
    int messages = 0;

    MixedStream()
    {
        SVC_PlayerUpdate players;
        players.count = kPlayers;
        for (int i = 0; i < kPlayers; ++i) {
            PlayerEntry& e = players.entries[i];
            e.index = uint16_t(i);
            std::snprintf(e.name, sizeof e.name, "Player number %d", i);
            e.steamId = 0x0110000100000000ULL + uint64_t(i * 2);
            e.frags = i;
            e.deaths = i / 2;
            e.team = uint16_t(2 + i % 2);
            e.playerClass = uint16_t(1 + i % 9);
            e.address = 0x0100000AU + uint32_t(i);
            e.timeOnServer = 600 + i;
        }
        appendFrame(bytes, players);
        ++messages;

        for (int tick = 0; tick < kMapUpdatesPerSecond; ++tick) {
            SVC_MapPlayerUpdate map;
            map.count = kPlayers;
            for (int i = 0; i < kPlayers; ++i) {
                MapPlayerEntry& e = map.entries[i];
                e.index = uint16_t(i);
                e.flags =
                    kMapPosition | kMapVelocity | kMapHealth | (tick == 0 ? kMapAlive | kMapMaxHealth : 0);
                e.alive = true;
                e.x = int16_t(i * 40 + tick * 5);
                e.y = int16_t(-i * 30 + tick * 3);
                e.vx = 100;
                e.vy = 60;
                e.health = int16_t(100 - tick);
                e.maxHealth = 125;
            }
            // The game time is the first field: length (2), type (1), then the double.
            gameTimeOffsets.push_back(bytes.size() + 3);
            appendFrame(bytes, map);
            ++messages;
            if (tick % (kMapUpdatesPerSecond / kChatLines) == 0) {
                SVC_PlayerChat chat;
                chat.index = int16_t(tick);
                std::strcpy(chat.text, "push the cart, everyone on the cart please");
                appendFrame(bytes, chat);
                ++messages;
            }
        }
    }

    // Stamps the map updates of the coming step with the times the simulated clock will show for them.
    void stamp(double start)
    {
        for (size_t k = 0; k < gameTimeOffsets.size(); ++k) {
            const double t = start + double(k + 1) * kMapInterval;
            std::memcpy(&bytes[gameTimeOffsets[k]], &t, sizeof t); // little-endian on the wire and here
        }
    }
};

struct Fixture
{
    NoLoginHandBack login;
    SessionState session;
    std::unique_ptr<MainWindow> window;
    MessageList bareMessages = createRegisteredMessages(nullptr);
    MixedStream stream;
    std::unique_ptr<FrameReassembler> buffer = std::make_unique<FrameReassembler>();

    Fixture() : window(std::make_unique<MainWindow>(&login, session))
    {
        std::strcpy(session.mapName, "cp_saltworks");
    }

    template <typename OnMessage> void feed(OnMessage&& onMessage)
    {
        stream.stamp(SimulatedClock::now());
        buffer->append(stream.bytes.data(), int(stream.bytes.size()));
        buffer->drain([&](int type, ByteBufRead& reader) {
            if (type == SVC_MapPlayerUpdate::kType)
                SimulatedClock::advance(kMapInterval);
            onMessage(type, reader);
            return true;
        });
    }
};

// The cases share one fixture, a main window and its session, over every measurement.
std::vector<benchharness::Case> makeCases(Fixture& f, Fixture& recorded, MapBenchHolder& map)
{
    using benchharness::same;
    std::vector<benchharness::Case> cases;
    const int mixed = f.stream.messages;
    cases.push_back({"decode_mixed", "", mixed, 0, same([&f] {
                         f.feed([&f](int type, ByteBufRead& reader) {
                             for (const auto& msg : f.bareMessages) {
                                 if (msg->GetType() == type)
                                     benchmark::DoNotOptimize(msg->ReadFields(reader));
                             }
                         });
                     })});
    cases.push_back(
        {"ingest_mixed", "decode_mixed", mixed, 0, same([&f] {
             f.feed([&f](int type, ByteBufRead& reader) { f.window->findPacketHandler(type, reader); });
         })});
    cases.push_back({"ingest_recorded", "ingest_mixed", mixed, 0, same([&recorded] {
                         recorded.feed([&recorded](int type, ByteBufRead& reader) {
                             recorded.window->findPacketHandler(type, reader);
                         });
                     })});
    cases.push_back({"update_info", "", 1, 0, same([&f] {
                         f.session.timeLeft = f.session.timeLeft > 0 ? f.session.timeLeft - 1 : 1800;
                         emit f.window->updatedServerData();
                     })});
    cases.push_back({"ping_response", "", 1, 0, same([&f] {
                         SimulatedClock::advance(0.04);
                         f.window->statusWindow()->pingResponse(24, 32);
                     })});
    appendPlayersCases(cases);
    appendTalkCases(cases);
    addMapCases(cases, map);
    return cases;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    SimulatedClock::install();
    vtrInitResources();
    // The sample map's picture and description, found as the console finds them in its working directory.
    QDir::setCurrent(QStringLiteral(VTR_RESOURCES_DATA_DIR));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0)
            return printTalkMemory();
    }

    Fixture fixture;
    Fixture recorded;
    recorded.window->recorder()->sessionStarted(recorded.session);
    MapBenchHolder map;
    const std::vector<benchharness::Case> cases = makeCases(fixture, recorded, map);
    benchharness::Options options;
    options.item = "message";
    options.json = true;
    options.unit = benchmark::kMicrosecond;
    options.counters = [](benchmark::State& state, const benchharness::Case& c) {
        state.counters["messages"] = c.items;
    };
    return benchharness::run(argc, argv, cases, options);
}
