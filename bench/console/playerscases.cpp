#include "playerscases.h"

#include "playerstore.h"
#include "playerswindow.h"
#include "sessionstate.h"
#include "sessionupdates.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "voicedecoderpool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kPlayers = 128;
constexpr int kHalf = SVC_PlayerUpdate::kMaxEntries;

// A player store in a folder of its own, where every fourth player has a flag and every eighth a note, so
// the flag column draws marks and the tooltips have something to say.
struct MarkedStore
{
    QTemporaryDir dir;
    std::unique_ptr<PlayerStore> store;

    MarkedStore()
    {
        StoreConfig config;
        config.path = dir.filePath(QStringLiteral("bench.sqlite"));
        store = std::make_unique<PlayerStore>(config);
        for (int slot = 0; slot < kPlayers; ++slot) {
            const quint64 steamId = 0x0110000100000000ULL + quint64(slot * 2);
            SeenPlayer p;
            p.steamId = steamId;
            p.name = QStringLiteral("Player number %1").arg(slot);
            p.server = QStringLiteral("127.0.0.1:2375");
            store->recordJoin(p);
            if (slot % 4 == 0)
                store->setFlag(steamId, PlayerFlag(1 + (slot / 4) % 3), QStringLiteral("bench"));
            if (slot % 8 == 0)
                store->addNote(steamId, QStringLiteral("bench"), QStringLiteral("a note on player %1").arg(slot));
        }
        const quint64 request = store->barrier();
        bool done = false;
        QObject::connect(store.get(), &PlayerStore::barrierReached, [&](quint64 r) { done = done || r == request; });
        waitFor([&] { return done; });
        PlayerStore::setProgramStore(store.get());
    }

    static void waitFor(const std::function<bool()>& ready)
    {
        QElapsedTimer clock;
        clock.start();
        while (!ready() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!ready())
            std::fprintf(stderr, "bench: the player store did not answer\n");
    }
};

struct PlayersFixture
{
    std::unique_ptr<MarkedStore> marked; // before the window, which asks it for the marks
    VoiceDecoderPool pool;
    SessionState session;
    std::unique_ptr<PlayersWindow> window;
    SVC_PlayerUpdate halves[2];
    int step = 0;
    QPixmap canvas;

    explicit PlayersFixture(bool withMarks = false)
    {
        if (withMarks)
            marked = std::make_unique<MarkedStore>();
        pool.initialise();
        session.setDecoderPool(&pool);
        session.reset();
        std::snprintf(session.gameDir, sizeof session.gameDir, "tf");
        session.selectGameTables();
        session.maxPlayers = kPlayers;
        for (int h = 0; h < 2; ++h) {
            SVC_PlayerUpdate& u = halves[h];
            u.count = kHalf;
            for (int i = 0; i < kHalf; ++i) {
                const int slot = h * kHalf + i;
                PlayerEntry& e = u.entries[i];
                e.index = uint16_t(slot);
                std::snprintf(e.name, sizeof e.name, "Player number %d", slot);
                e.steamId = 0x0110000100000000ULL + uint64_t(slot * 2);
                e.frags = slot % 17;
                e.deaths = slot % 5;
                e.team = uint16_t(2 + slot % 2);
                e.playerClass = uint16_t(1 + slot % 9);
                e.address = 0x0100000AU + uint32_t(slot);
                e.timeOnServer = 600 + slot;
            }
            session::applyPlayerUpdate(session, u);
        }
        // At the size it opens with, as the user first sees it.
        window = std::make_unique<PlayersWindow>(nullptr, session, nullptr);
        window->show();
        if (marked) {
            window->updatePlayerList();
            MarkedStore::waitFor([this] { return window->marks().size() == kPlayers; });
            window->updatePlayerList();
        }
        repaint();
    }

    // The offscreen platform exposes nothing, so the table's view is painted into a picture of its size.
    void repaint()
    {
        QWidget* view = window->table()->viewport();
        if (canvas.size() != view->size())
            canvas = QPixmap(view->size());
        view->render(&canvas);
    }

    // A live server's update: every player a second longer on the server, a few with a new score.
    void update()
    {
        SVC_PlayerUpdate& u = halves[step++ % 2];
        for (int i = 0; i < kHalf; ++i) {
            u.entries[i].timeOnServer += 1;
            if (i % 16 == step % 16)
                u.entries[i].frags += 1;
        }
        session::applyPlayerUpdate(session, u);
        window->updatePlayerList();
        repaint();
    }

    // The last player leaves, and comes back at the next step.
    void joinOrLeave()
    {
        const int slot = kPlayers - 1;
        if (session.players[slot].inUse) {
            SVC_PlayerDisconnect gone;
            gone.index = uint16_t(slot);
            session::applyPlayerDisconnect(session, gone);
        } else {
            SVC_PlayerUpdate back;
            back.count = 1;
            back.entries[0] = halves[1].entries[kHalf - 1];
            session::applyPlayerUpdate(session, back);
        }
        window->updatePlayerList();
        repaint();
    }
};

PlayersFixture& fixture()
{
    // Made on first use, after the application object; it lives until the program ends.
    static PlayersFixture* f = new PlayersFixture;
    return *f;
}

PlayersFixture& markedFixture()
{
    static PlayersFixture* f = new PlayersFixture(true);
    return *f;
}

} // namespace

void appendPlayersCases(std::vector<benchharness::Case>& cases)
{
    using benchharness::same;
    cases.push_back({"players_repaint", "", 1, 0, same([] { fixture().repaint(); })});
    cases.push_back({"players_update", "players_repaint", 1, 0, same([] { fixture().update(); })});
    cases.push_back({"players_join_leave", "players_repaint", 1, 0, same([] { fixture().joinOrLeave(); })});
    // Its baseline is the same update without a store: the ratio is what the flag column costs.
    cases.push_back(
        {"players_update_marked", "players_update", 1, 0, same([] { markedFixture().update(); })});
}
