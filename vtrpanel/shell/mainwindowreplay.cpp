/*
 * Saves the kept recording to a file, and opens such a file by feeding its records through the
 * packet handlers with the session clock held at each record's time. Opening gives up a running
 * connection, resets the session and its recording, and sets m_replayMode, which disables the
 * connection actions until leaveReplay undoes it. While the map's timeline is rewound, the players
 * table can follow it and show the timeline's session instead of the current one. The recorder
 * must exist before the actions are added, because their state depends on its recording.
 */
#include "mainwindow.h"

#include "bytebuf.h"
#include "consolerecorder.h"
#include "globalsettings.h"
#include "mapoverview.h"
#include "playerswindow.h"
#include "replayfilereader.h"
#include "rewindtimeline.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "statuswindow.h"
#include "subwindowhost.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>

// Replays: File > Save Replay and Open Replay, vtrpanel --replay and --record. An opened replay is handled
// by the very dispatcher and handlers of a live session, each message at the moment it came in.

namespace {

const char kFilter[] = QT_TRANSLATE_NOOP("MainWindow", "Replays (*.vtrreplay);;All files (*)");
constexpr int kStatusMs = 8000;
// Limits the following table to about one update per 200 ms, so five a second.
constexpr int kFollowMs = 200;

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

void MainWindow::addReplayActions()
{
    actionOpen_Replay = new QAction(tr("&Open Replay…"), this);
    actionOpen_Replay->setObjectName(QStringLiteral("actionOpen_Replay"));
    actionOpen_Replay->setShortcut(QKeySequence::Open);
    actionOpen_Replay->setToolTip(tr("Show a saved replay, without any connection"));
    actionSave_Replay = new QAction(tr("&Save Replay…"), this);
    actionSave_Replay->setObjectName(QStringLiteral("actionSave_Replay"));
    actionSave_Replay->setShortcut(QKeySequence::Save);
    actionSave_Replay->setToolTip(tr("Save the kept minutes of the server as a replay file"));
    // Each insertion goes directly before Exit, so the calls stand in menu order: Open, Save,
    // separator, Exit.
    m_menuFile->insertAction(actionExit, actionOpen_Replay);
    m_menuFile->insertAction(actionExit, actionSave_Replay);
    m_menuFile->insertSeparator(actionExit);
    connect(actionOpen_Replay, &QAction::triggered, this, &MainWindow::fileMenu_OpenReplay);
    connect(actionSave_Replay, &QAction::triggered, this, &MainWindow::fileMenu_SaveReplay);
    connect(m_recorder, &ConsoleRecorder::recordingChanged, this, &MainWindow::updateReplayActions);
    // The signal reports later changes only, so the starting state is set by hand.
    updateReplayActions();
}

void MainWindow::updateReplayActions()
{
    actionSave_Replay->setEnabled(m_recorder->recording().recordCount() > 0);
    // Nothing of a replay talks to a server.
    for (QAction* a : {actionConnect, actionClose, actionPlay})
        a->setEnabled(!m_replayMode);
}

void MainWindow::syncPlayersWithTimeline()
{
    PlayersWindow* players = playersWindow();
    if (!players)
        return;
    auto* map = m_windows->windowAs<MapOverview>(QStringLiteral("map"));
    RewindTimeline* timeline = map ? map->timeline() : nullptr;
    // The table gets the timeline's session only while a timeline exists, is rewound and has
    // playersFollow on. In every other case it gets null, so this can be called after any change
    // without knowing what changed.
    const bool follow = timeline && timeline->isRewound() && timeline->playersFollow();
    players->showMoment(follow ? timeline->shownSession() : nullptr);
}

void MainWindow::followTimeline(MapOverview* map)
{
    RewindTimeline* timeline = map->timeline();
    if (!timeline)
        return;
    // A table of 128 rows is not rebuilt at the map's 50 frames a second while playing.
    auto* throttle = new QTimer(timeline);
    // The first change starts the timer and later ones leave it running, so about ten changes at
    // 50 a second share one update, which reads the state at the time it fires. Restarting the
    // timer on each change would put the update off for as long as playback goes on. The timer is
    // a child of the timeline and goes with it.
    throttle->setSingleShot(true);
    throttle->setInterval(kFollowMs);
    connect(throttle, &QTimer::timeout, this, &MainWindow::syncPlayersWithTimeline);
    connect(timeline, &RewindTimeline::momentChanged, throttle, [throttle] {
        if (!throttle->isActive())
            throttle->start();
    });
    // These two skip the throttle: otherwise the table could stay on the previous session, or in
    // the previous follow state, for up to 200 ms.
    connect(timeline, &RewindTimeline::shownSessionChanged, this, &MainWindow::syncPlayersWithTimeline);
    connect(timeline, &RewindTimeline::playersFollowChanged, this, &MainWindow::syncPlayersWithTimeline);
    // The table may still hold a session it got from this timeline, so it is given null when the
    // timeline goes.
    connect(timeline, &QObject::destroyed, this, [this] {
        if (PlayersWindow* players = playersWindow())
            players->showMoment(nullptr);
    });
}

void MainWindow::recordWholeSession(const QString& path)
{
    QString error;
    if (m_recorder->recordWholeSession(path, &error))
        m_statusWindow->addStatusText(tr("The session is recorded into %1\n").arg(path));
    else
        m_statusWindow->addErrorText(tr("The session cannot be recorded into %1: %2\n").arg(path, error));
}

// Shows no dialog: the outcome goes to the status log, and a success to the status bar as well.
bool MainWindow::saveReplay(const QString& path, bool leaveOutAddresses)
{
    QString error;
    if (!m_recorder->saveKept(path, m_session, leaveOutAddresses, &error)) {
        m_statusWindow->addErrorText(tr("The replay could not be saved to %1: %2\n").arg(path, error));
        return false;
    }
    const QString line = leaveOutAddresses ? tr("Replay saved to %1, without player addresses").arg(path)
                                           : tr("Replay saved to %1").arg(path);
    m_statusWindow->addStatusText(line + QLatin1Char('\n'));
    statusBar()->showMessage(line, kStatusMs);
    return true;
}

void MainWindow::fileMenu_SaveReplay()
{
    // Qt's own dialog, so the address choice can sit in it.
    QFileDialog dialog(this, tr("Save Replay"), defaultFolder(), tr(kFilter));
    dialog.setObjectName(QStringLiteral("saveReplayDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vtrreplay"));
    const QString server = m_session.hostname.isEmpty() ? tr("server") : m_session.hostname;
    // The name is cut to 40 characters first, then everything except ASCII letters, digits,
    // underscore, space, dot and hyphen becomes an underscore: "A/B: Fun" turns into "A_B_ Fun".
    // This keeps path separators of a hostname out of the file name.
    dialog.selectFile(
        QStringLiteral("%1 %2.vtrreplay")
            .arg(server.left(40), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")))
            .replace(QRegularExpression(QStringLiteral("[^\\w .-]")), QStringLiteral("_")));
    auto* leaveOut = new QCheckBox(tr("Leave out player addresses"), &dialog);
    leaveOut->setObjectName(QStringLiteral("chkLeaveOutAddresses"));
    leaveOut->setChecked(true);
    // The box takes a new last row across all columns. Should the dialog's layout not be a grid,
    // the box is not placed but stays checked, so addresses are still left out.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(leaveOut, grid->rowCount(), 0, 1, -1);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveReplay(dialog.selectedFiles().constFirst(), leaveOut->isChecked());
}

void MainWindow::fileMenu_OpenReplay()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Replay"), defaultFolder(), tr(kFilter));
    if (!path.isEmpty())
        openReplay(path);
}

void MainWindow::leaveReplay()
{
    // Does nothing outside a replay, so callers need not check first.
    if (!m_replayMode)
        return;
    m_replayMode = false;
    m_replayFile.clear();
    m_session.releaseClock();
    // The replay's records count time from its own start at 0, so they must not stay in the
    // recording once the clock runs freely again. The span goes back to the configured minutes,
    // which openReplay had set to 0.
    m_recorder->recording().clear();
    m_recorder->setSpanMinutes(GlobalSettings::current().rewindMinutes);
    updateReplayActions();
}

bool MainWindow::openReplay(const QString& path)
{
    replayfile::Contents file;
    QString error;
    // The whole file is read before anything else is touched: if that fails, the connection, the
    // session and the current recording stay as they were.
    if (!ReplayFileReader::readFile(path, &file, &error)) {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Open Replay"),
                                    tr("%1 cannot be opened: %2").arg(QFileInfo(path).fileName(), error),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("replayErrorBox"));
        // The box is shown without waiting for an answer, so it has to delete itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return false;
    }
    if (m_connection) {
        // A replay is shown instead of the server; the connection is given up, not retried.
        m_userClosing = true;
        m_connection->abortConnection();
        detachConnection();
        m_userClosing = false;
        updateConnectionMenus();
    }
    cancelStatsLookup();

    m_replayMode = true;
    m_replayFile = path;
    SessionRecording& recording = m_recorder->recording();
    recording.clear();
    m_recorder->setSpanMinutes(0);
    // The clock is held before the reset and the session start, so that what they stamp with it
    // falls on replay time 0 and not on the present.
    m_session.holdClockAt(0.0);
    m_session.reset();
    // Ties replay second 0 to the start time in the header: with a start at 18:00:00 UTC, second
    // 90 stands for 18:01:30. A start that cannot be parsed sets no base.
    const QDateTime start = QDateTime::fromString(file.header.startUtc, Qt::ISODate);
    if (start.isValid())
        recording.setWallClockBase(0.0, start.toUTC());
    m_recorder->setServerIdentity(file.header.serverName, file.header.address);
    m_recorder->sessionStarted(m_session);
    m_statusWindow->addStatusText(
        tr("Replay %1: %2 (%3), started %4\n")
            .arg(QFileInfo(path).fileName(), file.header.serverName, file.header.game, file.header.startUtc));

    for (const replayfile::Record& r : file.records) {
        const uint8_t* payload = file.payload(r);
        // The clock moves before the dispatch, so the handler sees the time of its message: 1500
        // ms becomes 1.5 s. The first payload byte selects the handler and the rest is the body,
        // so a record of 5 bytes passes on 4. After the last record the clock stays there until
        // leaveReplay releases it.
        m_session.holdClockAt(r.ms / 1000.0);
        ByteBufRead buf(payload + 1, int(r.length) - 1);
        findPacketHandler(payload[0], buf);
    }
    // Damage does not fail the opening: the records read so far have been replayed, and the result
    // is still true.
    if (file.damaged)
        m_statusWindow->addErrorText(
            tr("%1 is damaged or cut short: it was read up to its last whole record (%n messages).\n",
               nullptr, int(file.records.size()))
                .arg(QFileInfo(path).fileName()));
    setWindowTitle(tr("Replay: %1 (%2), no connection")
                       .arg(file.header.serverName.isEmpty() ? tr("unknown server") : file.header.serverName,
                            QFileInfo(path).fileName()));
    updateReplayActions();
    statusBar()->showMessage(
        file.damaged ? tr("Replay opened up to where the file breaks off") : tr("Replay opened"), kStatusMs);
    // The map comes last, when all records are in the recording, and its timeline is then
    // refreshed to take them in.
    showMapWindow();
    if (auto* map = m_windows->windowAs<MapOverview>(QStringLiteral("map")))
        if (map->timeline())
            map->timeline()->refresh();
    return true;
}
