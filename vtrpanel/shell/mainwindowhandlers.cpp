#include "mainwindow.h"

#include "actionjournal.h"
#include "consolerecorder.h"
#include "playerswindow.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "sessionupdates.h"
#include "statuswindow.h"
#include "storefeed.h"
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
#include "util.h"
#include "voicepath.h"

#include <QMessageBox>
#include <QStatusBar>

// The dispatcher and the fourteen handlers: each decodes nothing itself, hands the message to the session
// update function of its kind, feeds the status window and emits.

namespace {

// Different unregistered types one session names in the status log.
constexpr int kUnhandledShown = 9;
constexpr int kServerAnswerMs = 8000;

// Unregistered messages of the whole process.
int g_unhandledCount = 0;

} // namespace

int MainWindow::unhandledMessageCount()
{
    return g_unhandledCount;
}

// --- dispatch --------------------------------------------------------------------------------------------

void MainWindow::findPacketHandler(int type, ByteBufRead& buf)
{
    const int start = buf.pos;
    // The handlers see the one moment the message is recorded with, so a rewind replays it exactly.
    const bool held = m_session.isClockHeld();
    const double arrived = m_session.localTime();
    m_session.holdClockAt(arrived);
    const int matched = dispatchMessage(
        registeredMessages, type, buf,
        [this](DispatchFailure failure, const IVTRNetMessage& msg) { reportDispatchFailure(failure, msg); });
    if (!held)
        m_session.releaseClock();
    if (matched != 0) {
        // The reader may have been moved with the receive buffer during the handlers; its offsets stay.
        m_recorder->dispatched(arrived, type, buf.data + start, buf.size - start, m_session);
        return;
    }
    ++g_unhandledCount;
    // A server that sends a type we don't know sends it again and again: each is named once a session.
    const size_t bit = size_t(type) & 0xFF;
    if (m_unhandledShown.test(bit))
        return;
    m_unhandledShown.set(bit);
    const size_t shown = m_unhandledShown.count();
    if (shown <= size_t(kUnhandledShown))
        m_statusWindow->addErrorText(tr("Unhandled message") + QLatin1Char(' ') + QString::number(type) +
                                     QLatin1Char('\n'));
    else if (shown == size_t(kUnhandledShown) + 1)
        m_statusWindow->addErrorText(tr("Further unhandled messages will not be displayed.\n"));
}

void MainWindow::reportDispatchFailure(DispatchFailure failure, const IVTRNetMessage& msg)
{
    // Cut the link before telling the user, and never wait for the answer here: a box run from inside the
    // handler would keep the hostile stream open and hold the reassembly pass, so the reconnect's stream
    // would not be read until the box is closed.
    abortConnection();
    const QString name = QString::fromLatin1(msg.GetName());
    const QString text = failure == DispatchFailure::Read ? tr("Reading %1 failed").arg(name)
                                                          : tr("Handling %1 failed").arg(name);
    // One box at a time: a server failing again after each reconnect only updates it.
    const QString boxName = QStringLiteral("handleFailureBox");
    auto* box = findChild<QMessageBox*>(boxName, Qt::FindDirectChildrenOnly);
    if (!box) {
        box = new QMessageBox(QMessageBox::Information, tr("Handle failure"), text, QMessageBox::Ok, this);
        box->setObjectName(boxName);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(true);
    }
    box->setText(text);
    box->show();
}

// --- handlers --------------------------------------------------------------------------------------------

bool MainWindow::ProcessPlayerUpdate(SVC_PlayerUpdate* msg)
{
    m_recorder->notePlayerUpdate(m_session, *msg);
    session::applyPlayerUpdate(m_session, *msg);
    m_storeFeed->playersChanged();
    emit playerDataUpdated();
    return true;
}

bool MainWindow::ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg)
{
    m_recorder->notePlayerDisconnect(m_session, *msg);
    session::applyPlayerDisconnect(m_session, *msg);
    m_storeFeed->playersChanged();
    emit playerDataUpdated();
    return true;
}

bool MainWindow::ProcessServerInfo(SVC_ServerInfo* msg)
{
    const session::ServerInfoResult result = session::applyServerInfo(m_session, *msg);
    setWindowTitle(session::mainWindowTitle(m_session));
    m_statusWindow->setWindowTitle(session::statusWindowTitle(m_session));
    if (result.gameChanged)
        emit gameChanged();
    if (result.startStatsLookup && !m_replayMode)
        startStatsLookup();
    emit updatedServerData();
    return true;
}

bool MainWindow::ProcessLogData(SVC_LogData* msg)
{
    emit logTextArrived(session::logText(*msg));
    return true;
}

bool MainWindow::ProcessVoiceData(SVC_VoiceData* msg)
{
    session::applyVoiceData(m_session, *msg);
    return true;
}

bool MainWindow::ProcessStatusMessage(SVC_StatusMessage* msg)
{
    const QString text = session::statusText(*msg);
    m_statusWindow->addServerText(text);
    // Most likely the answer to what the user just did: shown where the action's own message is.
    if (getcurtime() < m_answerUntil)
        statusBar()->showMessage(tr("Server: %1").arg(text.trimmed()), kServerAnswerMs);
    m_journal->statusText(text);
    return true;
}

bool MainWindow::ProcessPingResponse(SVC_PingResponse* msg)
{
    const int samples = m_session.pingSampleCount;
    const double average = m_session.averagePing;
    m_statusWindow->pingResponse(msg->players, msg->maxplayers);
    if (m_session.pingSampleCount != samples || m_session.averagePing != average)
        m_recorder->notePingSample(m_session);
    return true;
}

bool MainWindow::ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* msg)
{
    m_recorder->noteMapUpdate(m_session, *msg);
    const session::MapPlayerUpdateResult result = session::applyMapPlayerUpdate(m_session, *msg);
    if (!result.statusText.isEmpty())
        m_statusWindow->addStatusText(result.statusText);
    return true;
}

bool MainWindow::ProcessMapChange(SVC_MapChange* msg)
{
    const session::MapChangeResult result = session::applyMapChange(m_session, *msg);
    emit updatedServerData();
    emit mapChanged(result.oldMap, result.newMap);
    return true;
}

bool MainWindow::ProcessPlayerChat(SVC_PlayerChat* msg)
{
    m_recorder->noteChat(m_session, *msg);
    session::keepChatForClip(m_session, *msg);
    m_storeFeed->chatLine(*msg);
    emit chatArrived(msg);
    return true;
}

bool MainWindow::ProcessAdminChat(SVC_AdminChat* msg)
{
    m_storeFeed->adminChatLine(*msg);
    emit adminChatArrived(msg);
    return true;
}

bool MainWindow::ProcessAdminUpdate(SVC_AdminUpdate* msg)
{
    if (!session::applyAdminUpdate(m_session, *msg))
        return false;
    emit adminDataUpdated();
    return true;
}

bool MainWindow::ProcessAdminDisconnect(SVC_AdminDisconnect* msg)
{
    if (!session::applyAdminDisconnect(m_session, *msg))
        return false;
    emit adminDataUpdated();
    return true;
}

bool MainWindow::ProcessMapList(SVC_MapList* msg)
{
    const int count = session::mapListNameCount(*msg);
    for (int i = 0; i < count; ++i)
        emit gotMapListItem(unsigned(msg->requestNumber), session::mapListName(*msg, i));
    return true;
}

// --- voice -----------------------------------------------------------------------------------------------

void MainWindow::voiceFrame()
{
    // A playback that starts marks its player as talking in the players window.
    if (voice::startDueOutputs(m_session.playerWavOuts, getcurtime()) > 0)
        if (PlayersWindow* players = playersWindow())
            players->updatePlayerList();
}

void MainWindow::playerVoiceFinished(int player)
{
    Q_UNUSED(player)
    if (PlayersWindow* players = playersWindow())
        players->updatePlayerList();
}
