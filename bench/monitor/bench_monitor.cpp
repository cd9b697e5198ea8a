// The monitor's hot paths, each next to a bare baseline over the same input in the same run.
//
//   bench_monitor [google benchmark flags]        timings as JSON on stdout (--benchmark_format=console for
//                                                 a table), the ratios on stderr
//   bench_monitor --case=NAME --iterations=N      N steps of one case, instrumentation on only around them:
//   valgrind --tool=callgrind --instr-atstart=no bench_monitor --case=voice_tick --iterations=1000
//   bench_monitor --list                          the case names, each with its baseline (or -)
//
// Cases (100 saved servers, none reachable, so nothing but the step itself runs):
//   bare_voice_scan, voice_tick      one 10 ms voice tick over 100 servers of 128 outputs: a flag scan of
//                                    as many booleans, and MainWindow::voiceFrame()
//   bare_server_table, server_table  one refill of the server table: the same 700 texts written into a
//                                    bare table, and MainWindow::updateServerList() with its colours,
//                                    backgrounds, row heights and re-sort
//   ping_answer                      one ping answer: the figures change and only that server's row is
//                                    written again (against the whole refill above)
//   bare_chat_append, chat_line      one chat line: QPlainTextEdit::appendPlainText of the plain text, and
//                                    MainWindow::handleChat() with markers, colours and the follow rule
//   decode_second, ingest_second     one second of one streaming server (a 24-player update, 20 map
//                                    updates of 24 players, one chat line): ReadFields only, and the whole
//                                    Server::findPacketHandler with handlers, session state and signals
//
// Settings go to a temporary folder; the window is offscreen.

#include "benchharness.h"
#include "boundedtextview.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "messagetable.h"
#include "savedserverlist.h"
#include "server.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerupdate.h"
#include "util.h"
#include "vtrresources.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kServers = 100;
constexpr int kSlots = 128;
constexpr int kPlayers = 24;
constexpr int kMapUpdatesPerSecond = 20;

QByteArray payloadOf(const IVTRNetMessage& m)
{
    QByteArray bytes(16384, '\0');
    ByteBufWrite w(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    w.writeU8(uint32_t(m.GetType()));
    m.WriteFields(w);
    bytes.resize(w.pos);
    return bytes;
}

// One second of a server streaming 24 moving players, as payloads the connection would hand on.
struct StreamSecond
{
    std::vector<QByteArray> payloads;
    std::vector<bool> isMap;

    StreamSecond()
    {
        SVC_PlayerUpdate players;
        players.count = kPlayers;
        for (int i = 0; i < kPlayers; ++i) {
            PlayerEntry& e = players.entries[i];
            e.index = uint16_t(i);
            std::snprintf(e.name, sizeof e.name, "Player number %d", i);
            e.steamId = 0x0110000100000000ULL + uint64_t(i * 2);
            e.team = uint16_t(2 + i % 2);
            e.playerClass = uint16_t(1 + i % 9);
            e.address = 0x0100000AU + uint32_t(i);
            e.timeOnServer = 600 + i;
        }
        add(players, false);
        for (int tick = 0; tick < kMapUpdatesPerSecond; ++tick) {
            SVC_MapPlayerUpdate map(SVC_MapPlayerUpdate::kMonitorType);
            map.count = kPlayers;
            for (int i = 0; i < kPlayers; ++i) {
                MapPlayerEntry& e = map.entries[i];
                e.index = uint16_t(i);
                e.flags = kMapPosition | kMapVelocity | kMapHealth;
                e.x = int16_t(i * 40 + tick * 5);
                e.y = int16_t(-i * 30 + tick * 3);
                e.vx = 100;
                e.vy = 60;
                e.health = int16_t(100 - tick);
            }
            add(map, true);
        }
        SVC_PlayerChat chat;
        chat.index = 3;
        std::strcpy(chat.text, "push the cart, everyone on the cart please");
        add(chat, false);
    }

    void add(const IVTRNetMessage& m, bool map)
    {
        payloads.push_back(payloadOf(m));
        isMap.push_back(map);
    }

    // Map updates carry the time they are fed at, so the clock anchor holds and histories stay short.
    template <typename OnPayload> void feed(OnPayload&& onPayload)
    {
        for (size_t k = 0; k < payloads.size(); ++k) {
            QByteArray& p = payloads[k];
            if (isMap[k]) {
                const double t = getcurtime();
                std::memcpy(p.data() + 1, &t, sizeof t); // the game time follows the type byte
            }
            ByteBufRead reader(reinterpret_cast<const uint8_t*>(p.constData()), p.size());
            const int type = reader.readU8();
            onPayload(type, reader);
        }
    }
};

struct Fixture
{
    MemoryCredentialStore store;
    std::unique_ptr<SavedServerList> list;
    std::unique_ptr<MainWindow> window;
    QTableWidget bareTable;
    QPlainTextEdit bareChat;
    bool flags[kServers * kSlots] = {};
    SVC_PlayerChat chat;
    QString chatText;
    std::unique_ptr<Server> streaming;
    MessageList bareMessages = createRegisteredMessages(nullptr);
    StreamSecond second;

    Fixture()
    {
        list = std::make_unique<SavedServerList>(&store);
        for (int i = 0; i < kServers; ++i) {
            SavedServer s;
            s.name = QStringLiteral("Server %1").arg(i);
            s.ip = QStringLiteral("127.0.0.1");
            s.port = 1; // nothing listens there
            s.username = QStringLiteral("demo");
            list->entries.append(s);
        }
        window = std::make_unique<MainWindow>(*list);
        window->show();
        for (Server* server : window->servers()) {
            server->state.hostname = QStringLiteral("Vantor Demo Server");
            std::strcpy(server->state.gameDir, "tf");
            std::strcpy(server->state.mapName, "cp_saltworks");
            server->pingResponse(12, 32);
        }

        bareTable.setColumnCount(7);
        bareTable.setRowCount(kServers);
        for (int r = 0; r < kServers; ++r) {
            for (int c = 0; c < 7; ++c)
                bareTable.setItem(r, c, new QTableWidgetItem);
        }
        bareChat.document()->setMaximumBlockCount(MainWindow::kDefaultChatLineLimit + 1);
        bareChat.show();

        chat.index = 200;
        chat.flags = 0x10 | 0x20;
        std::strcpy(chat.adminName, "admin");
        std::strcpy(chat.text, "push the cart, everyone on the cart please");
        chatText = QStringLiteral("[12:00:00] (ADMIN) admin:  ") + QLatin1String(chat.text);

        streaming = std::make_unique<Server>(QStringLiteral("127.0.0.1"), quint16(1), QString(), QString());
    }

    void fillBareTable()
    {
        bareTable.setUpdatesEnabled(false);
        bareTable.setSortingEnabled(false);
        for (int r = 0; r < kServers; ++r) {
            const QString texts[7] = {QString::number(r),
                                      QStringLiteral("127.0.0.1:1"),
                                      QStringLiteral("Server %1").arg(r),
                                      QStringLiteral("tf"),
                                      QStringLiteral("cp_saltworks"),
                                      QStringLiteral("12 / 32"),
                                      QStringLiteral("Waiting to reconnect")};
            for (int c = 0; c < 7; ++c)
                bareTable.item(r, c)->setText(texts[c]);
        }
        bareTable.setSortingEnabled(true);
        bareTable.setUpdatesEnabled(true);
    }
};

std::vector<benchharness::Case> makeCases(Fixture& f)
{
    using benchharness::same;
    std::vector<benchharness::Case> cases;
    cases.push_back({"bare_voice_scan", "", kServers, 0, same([&f] {
                         const double now = getcurtime();
                         int due = 0;
                         for (bool flag : f.flags)
                             due += flag ? 1 : 0;
                         benchmark::DoNotOptimize(due);
                         benchmark::DoNotOptimize(now);
                     })});
    cases.push_back({"voice_tick", "bare_voice_scan", kServers, 0, same([&f] { f.window->voiceFrame(); })});
    cases.push_back({"bare_server_table", "", kServers, 0, same([&f] { f.fillBareTable(); })});
    cases.push_back(
        {"server_table", "bare_server_table", kServers, 0, same([&f] { f.window->updateServerList(); })});
    cases.push_back({"ping_answer", "server_table", 1, 0, same([&f] {
                         // Alternating figures, so the row really changes every time.
                         static int k = 0;
                         Server* server = f.window->servers().at(k % kServers);
                         server->pingResponse(12 + (k / kServers) % 2, 32);
                         ++k;
                     })});
    cases.push_back({"bare_chat_append", "", 1, 0, same([&f] { f.bareChat.appendPlainText(f.chatText); })});
    // The view shows its lines once per pass of the event loop; the flush is that pass's work.
    auto* chatView = f.window->findChild<BoundedTextView*>(QStringLiteral("txtChat"));
    cases.push_back({"chat_line", "bare_chat_append", 1, 0, same([&f, chatView] {
                         f.window->handleChat(f.window->servers().first(), &f.chat);
                         chatView->flush();
                     })});
    const int messages = int(f.second.payloads.size());
    cases.push_back({"decode_second", "", messages, 0, same([&f] {
                         f.second.feed([&f](int type, ByteBufRead& reader) {
                             for (const auto& msg : f.bareMessages) {
                                 if (msg->GetType() == type)
                                     benchmark::DoNotOptimize(msg->ReadFields(reader));
                             }
                         });
                     })});
    cases.push_back({"ingest_second", "decode_second", messages, 0, same([&f] {
                         f.second.feed([&f](int type, ByteBufRead& reader) {
                             f.streaming->findPacketHandler(type, reader);
                         });
                     })});
    return cases;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No sound server is needed: nobody talks in these cases.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vtrInitResources();

    Fixture fixture;
    benchharness::Options options;
    options.item = "server";
    options.json = true;
    const int rc = benchharness::run(argc, argv, makeCases(fixture), options);
    fixture.list->entries.clear();
    fixture.list->load();
    return rc;
}
