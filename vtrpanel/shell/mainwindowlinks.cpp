/*
 * Turns clicks on names and chat lines into reactions of the main window: a picked player is
 * selected in the players table and then shown on the map, and a picked moment rewinds the map's
 * timeline. The linker's signals carry a slot or a time. A caller that has only a SteamID leaves
 * it in m_awaitedSteamId, and every playerDataUpdated looks for it again until a slot in use
 * carries it.
 */
#include "mainwindow.h"

#include "adminchatwindow.h"
#include "boundedtextview.h"
#include "chatwindow.h"
#include "consolerecorder.h"
#include "mapoverview.h"
#include "playerlinker.h"
#include "playerswindow.h"
#include "rconwindow.h"
#include "rewindtimeline.h"
#include "sessionstate.h"
#include "statuswindow.h"
#include "subwindowhost.h"

// One click from any line to its player: names in chat, admin chat, the rcon window (the answer of
// `status`) and the status log select the player in the players table and on the map.

void MainWindow::linkPlayerNames()
{
    m_linker = new PlayerLinker(m_session, m_recorder->recording(), this);
    // Only the chat view offers moments, since those are found through the recording's chat marks.
    // A window the host does not return is skipped.
    if (auto* chat = m_windows->windowAs<ChatWindow>(QStringLiteral("chat")))
        m_linker->watch(chat->view(), true);
    if (auto* adminChat = m_windows->windowAs<AdminChatWindow>(QStringLiteral("adminchat")))
        m_linker->watch(adminChat->view(), false);
    if (auto* rcon = m_windows->windowAs<RconWindow>(QStringLiteral("rcon")))
        m_linker->watch(rcon->view(), false);
    m_linker->watch(m_statusWindow->log(), false);
    connect(m_linker, &PlayerLinker::playerPicked, this, &MainWindow::pickPlayer);
    connect(m_linker, &PlayerLinker::playerMenuRequested, this, &MainWindow::openPlayerMenu);
    connect(m_linker, &PlayerLinker::momentRequested, this, &MainWindow::showMoment);
    connect(this, &MainWindow::playerDataUpdated, this, &MainWindow::selectAwaitedPlayer);
}

void MainWindow::selectWhenSeen(quint64 steamId)
{
    // One id is awaited at a time: a new call replaces the old one, and 0 stands for nobody.
    // Trying at once covers a player who is already in the session.
    m_awaitedSteamId = steamId;
    selectAwaitedPlayer();
}

void MainWindow::selectAwaitedPlayer()
{
    if (m_awaitedSteamId == 0)
        return;
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const Player& p = m_session.players[slot];
        if (p.inUse && p.steamId == m_awaitedSteamId) {
            // Cleared before the pick, so that later data updates do not select this player again
            // over the user's own choice.
            m_awaitedSteamId = 0;
            // After the handler that brought them: the players window's own refresh comes first.
            QTimer::singleShot(0, this, [this, slot] { pickPlayer(slot); });
            return;
        }
    }
}

void MainWindow::pickPlayer(int slot)
{
    if (slot < 0 || slot >= SessionState::MAX_PLAYERS)
        return;
    auto* players = qobject_cast<PlayersWindow*>(m_windows->show(QStringLiteral("players")));
    if (players)
        players->selectPlayer(slot);
    showPlayerOnMap(slot);
}

void MainWindow::openPlayerMenu(int slot, const QPoint& globalPos)
{
    if (slot < 0 || slot >= SessionState::MAX_PLAYERS)
        return;
    // The pick shows the players window and selects the row before the menu is asked for on it.
    pickPlayer(slot);
    if (PlayersWindow* players = playersWindow())
        players->openPlayerMenuFor(slot, globalPos);
}

void MainWindow::showMoment(double localTime)
{
    showMapWindow();
    auto* map = m_windows->windowAs<MapOverview>(QStringLiteral("map"));
    if (map && map->timeline())
        map->timeline()->rewindTo(localTime);
}
