#include "boundedtextview.h"
#include "consolerecorder.h"
#include "consolesettings.h"
#include "isolatedsettings.h"
#include "mapoverview.h"
#include "markedslider.h"
#include "playerswindow.h"
#include "replayfilereader.h"
#include "rewindtimeline.h"
#include "sessionpicture.h"
#include "sessionrecording.h"
#include "sessionreplay.h"
#include "simconsole.h"
#include "slowbuild.h"
#include "statuswindow.h"
#include "subwindowhost.h"
#include "svc_authcomplete.h"
#include "vtrresources.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// A session of the simulated server recorded by the console and shown again: from the ring (the rewound
// map) and from a saved replay file, each gives the picture the live session had at the chosen moments.
class TestRewindSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ringAndFileReplayTheLiveSession();
    void mapTimelineShowsThePast();
    void openedReplayStandsAlone();
    void wholeSessionRecordedIntoAFile();

private:
    struct Moment
    {
        double time;
        size_t records;
        QString picture;      // with the drawn (interpolated) places
        QString plainPicture; // what the messages said
    };
    // Pictures of the live session at a few moments, each right where it stands.
    std::vector<Moment> takeMoments(int count, int gapMs);

    IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<SimConsole> m_console;
};

void TestRewindSim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
}

void TestRewindSim::init()
{
    m_sim = std::make_unique<SimulatorProcess>(
        QStringList{"--players", "24", "--voice", "off", "--seed", "5", "--event-rate", "10", "--quiet"});
    m_console = std::make_unique<SimConsole>();
    QVERIFY(m_console->logIn(*m_sim));
    QTRY_VERIFY_WITH_TIMEOUT(m_console->state.syncLocalTime != 0.0 && m_console->state.countPlayers() >= 20,
                             10000);
}

void TestRewindSim::cleanup()
{
    m_console.reset();
    m_sim.reset();
}

std::vector<TestRewindSim::Moment> TestRewindSim::takeMoments(int count, int gapMs)
{
    std::vector<Moment> moments;
    SessionState& live = m_console->state;
    const SessionRecording& rec = m_console->window->recorder()->recording();
    for (int i = 0; i < count; ++i) {
        QTest::qWait(gapMs);
        const double now = live.localTime();
        live.holdClockAt(now);
        moments.push_back({now, rec.recordCount(), sessionPicture(live), sessionPicture(live, false)});
        live.releaseClock();
    }
    return moments;
}

void TestRewindSim::ringAndFileReplayTheLiveSession()
{
    const std::vector<Moment> moments = takeMoments(6, 700);
    ConsoleRecorder& recorder = *m_console->window->recorder();
    // The status window tells what the ring holds.
    auto* figure = m_console->window->statusWindow()->findChild<QLabel*>(QStringLiteral("lblRewind"));
    QVERIFY(figure);
    QTRY_VERIFY2(QRegularExpression(QStringLiteral("^rewind: 10 min, \\d+(\\.\\d)? MB$"))
                     .match(figure->text())
                     .hasMatch(),
                 qPrintable(figure->text()));
    const SessionRecording& rec = recorder.recording();

    // The ring, jumping backwards through the moments and then playing forwards through them.
    SessionReplay rewound;
    for (auto m = moments.rbegin(); m != moments.rend(); ++m) {
        rec.seek(rewound, m->time);
        COMPARE_PICTURES(sessionPicture(rewound.state()), m->picture);
    }
    for (size_t i = 1; i < moments.size(); ++i) {
        rec.advance(rewound, moments[i - 1].time, moments[i].time);
        COMPARE_PICTURES(sessionPicture(rewound.state()), moments[i].picture);
    }

    // The saved file, read back and handled record by record, with and without the players' addresses.
    for (bool leaveOut : {false, true}) {
        const QString path = m_dir.filePath(leaveOut ? "without.vtrreplay" : "with.vtrreplay");
        QString error;
        QVERIFY2(recorder.saveKept(path, m_console->state, leaveOut, &error), qPrintable(error));
        replayfile::Contents file;
        QVERIFY2(ReplayFileReader::readFile(path, &file, &error), qPrintable(error));
        QVERIFY(!file.damaged);
        QCOMPARE(file.header.game, QString::fromLatin1(m_console->state.gameDir));
        QVERIFY(!file.header.serverName.isEmpty());
        QVERIFY(QDateTime::fromString(file.header.startUtc, Qt::ISODate).isValid());

        SessionReplay replayed;
        size_t next = 0;
        for (const Moment& m : moments) {
            for (; next < m.records && next < file.records.size(); ++next) {
                const replayfile::Record& r = file.records[next];
                replayed.apply(r.ms / 1000.0, file.payload(r), r.length);
            }
            if (!leaveOut) {
                COMPARE_PICTURES(sessionPicture(replayed.state(), false), m.plainPicture);
                continue;
            }
            int players = 0;
            for (const Player& p : replayed.state().players) {
                if (!p.inUse)
                    continue;
                ++players;
                QCOMPARE(QByteArray(p.ipAddress), QByteArray("0.0.0.0"));
            }
            QVERIFY(players >= 20);
        }
    }
    bool anyAddress = false;
    for (const Player& p : m_console->state.players)
        anyAddress = anyAddress || (p.inUse && QByteArray(p.ipAddress) != "0.0.0.0");
    QVERIFY(anyAddress);
}

void TestRewindSim::mapTimelineShowsThePast()
{
    MainWindow& w = *m_console->window;
    w.show();
    auto* map = qobject_cast<MapOverview*>(w.subWindows()->show(QStringLiteral("map")));
    QVERIFY(map && map->timeline());
    RewindTimeline& timeline = *map->timeline();
    const std::vector<Moment> moments = takeMoments(3, 1500);
    timeline.refresh();
    QVERIFY(timeline.isEnabled());
    QCOMPARE(&map->shownSession(), &m_console->state);

    timeline.rewindTo(moments[1].time);
    QVERIFY(timeline.isRewound());
    QVERIFY(&map->shownSession() != &m_console->state);
    COMPARE_PICTURES(sessionPicture(map->shownSession()), moments[1].picture);
    auto* banner = timeline.findChild<QLabel*>(QStringLiteral("lblRewound"));
    QVERIFY(banner->isVisible());
    QVERIFY2(QRegularExpression(QStringLiteral("^\u2212\\d\\d:\\d\\d, \\d\\d:\\d\\d:\\d\\d$"))
                 .match(banner->text())
                 .hasMatch(),
             qPrintable(banner->text()));

    // The map draws the shown session: every marker on its newest sample's pixel with interpolation off.
    map->findChild<QCheckBox*>(QStringLiteral("chkInterpolate"))->setChecked(false);
    map->update();
    const SessionState& past = map->shownSession();
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const QRect r = map->markers().markerRect(slot);
        if (!past.players[slot].inUse || r.isNull())
            continue;
        const playerframe_s f = past.players[slot].GetLastFrame();
        QCOMPARE(r.topLeft(), map->description().toPixel(f.x, f.y, 100) - QPoint(8, 8));
    }

    // Playing moves on at the chosen speed; a step goes one second on; End is live again.
    timeline.rewindTo(moments[0].time);
    timeline.setSpeed(4.0);
    const double before = timeline.position();
    timeline.play();
    QTest::qWait(300);
    timeline.pause();
    QVERIFY2(timeline.position() - before > 0.6, qPrintable(QString::number(timeline.position() - before)));
    const double paused = timeline.position();
    timeline.step(1);
    QCOMPARE(timeline.position(), paused + RewindTimeline::kStepSeconds);
    map->setFocus();
    QTest::keyClick(map, Qt::Key_End);
    QVERIFY(!timeline.isRewound());
    QCOMPARE(&map->shownSession(), &m_console->state);
    QVERIFY(!banner->isVisible());

    // The players window follows the shown moment when asked, and is live again with the map.
    auto* players = qobject_cast<PlayersWindow*>(w.subWindows()->show(QStringLiteral("players")));
    QVERIFY(players);
    timeline.rewindTo(moments[0].time);
    QVERIFY(!players->showsPast());
    timeline.findChild<QToolButton*>(QStringLiteral("cmdPlayersFollow"))->click();
    QVERIFY(players->showsPast());
    QVERIFY2(players->windowTitle().contains(QStringLiteral("rewound")), qPrintable(players->windowTitle()));
    timeline.goLive();
    QVERIFY(!players->showsPast());

    // Chat and the server's players leaving and joining are marked with what happened.
    QTRY_VERIFY_WITH_TIMEOUT(!m_console->window->recorder()->recording().marks().empty(), 10000);
    timeline.refresh();
    QVERIFY(!timeline.slider()->marks().isEmpty());
    QVERIFY(!timeline.slider()->marks().first().text.isEmpty());
}

void TestRewindSim::openedReplayStandsAlone()
{
    QTest::qWait(1500);
    const QString path = m_dir.filePath(QStringLiteral("alone.vtrreplay"));
    QVERIFY(m_console->window->saveReplay(path, false));
    const QString liveEnd = sessionPicture(m_console->state, false);
    m_console.reset();
    m_sim.reset();

    // A console that never logged in: the replay's last moment is the live session's last one.
    FakeLogin login;
    SessionState state;
    MainWindow w(&login, state);
    QVERIFY(w.openReplay(path));
    QVERIFY(w.isReplay());
    QVERIFY(w.connection() == nullptr);
    QVERIFY(!w.canSend());
    QVERIFY2(w.windowTitle().contains(QStringLiteral("no connection")), qPrintable(w.windowTitle()));
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("actionConnect"))->isEnabled());
    COMPARE_PICTURES(sessionPicture(state, false), liveEnd);
    auto* map = w.subWindows()->windowAs<MapOverview>(QStringLiteral("map"));
    QVERIFY(map && map->timeline());
    map->timeline()->refresh();
    QVERIFY(map->timeline()->isEnabled());

    // Cut short: opens up to its last whole record and says so.
    QFile whole(path);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = m_dir.filePath(QStringLiteral("cut.vtrreplay"));
    QFile half(cut);
    QVERIFY(half.open(QIODevice::WriteOnly));
    half.write(bytes.left(bytes.size() / 2));
    half.close();
    QVERIFY(w.openReplay(cut));
    BoundedTextView* log = w.statusWindow()->log();
    log->flush();
    QVERIFY2(log->toPlainText().contains(QStringLiteral("cut.vtrreplay is damaged or cut short")),
             qPrintable(log->toPlainText().right(300)));
    QVERIFY(state.countPlayers() > 0);

    // Not a replay at all: refused with a box, the open replay stays.
    QVERIFY(!w.openReplay(m_dir.filePath(QStringLiteral("missing.vtrreplay"))));
    QVERIFY(w.findChild<QMessageBox*>(QStringLiteral("replayErrorBox")));
    QVERIFY(w.isReplay());
}

void TestRewindSim::wholeSessionRecordedIntoAFile()
{
    // As vtrpanel --record FILE does: the file starts with the next login.
    const QString path = m_dir.filePath(QStringLiteral("whole.vtrreplay"));
    m_console->window->recordWholeSession(path);
    m_console->window->startSession();

    // While it runs (as after a crash) the file opens up to what was pushed out, every few seconds.
    replayfile::Contents running;
    QString error;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     running = replayfile::Contents();
                     return ReplayFileReader::readFile(path, &running, &error) && !running.records.empty();
                 },
                 15000 * kSlowBuildFactor),
             qPrintable(error));
    QVERIFY(running.damaged);
    QCOMPARE(running.header.serverName, m_console->state.hostname);
    // More comes after what was read, and only the end of the session pushes it out.
    const SessionRecording& ring = m_console->window->recorder()->recording();
    const size_t ringAtRead = ring.recordCount();
    QVERIFY(QTest::qWaitFor([&] { return ring.recordCount() > ringAtRead; }, 10000 * kSlowBuildFactor));

    const QString liveEnd = sessionPicture(m_console->state, false);
    m_console.reset(); // the file is finished as the console goes
    replayfile::Contents whole;
    QVERIFY2(ReplayFileReader::readFile(path, &whole, &error), qPrintable(error));
    QVERIFY(!whole.damaged);
    QVERIFY(whole.records.size() > running.records.size());
    SessionReplay replayed;
    for (const replayfile::Record& r : whole.records)
        replayed.apply(r.ms / 1000.0, whole.payload(r), r.length);
    // The players as they were; the server's name came before this recording (it was a second login
    // without a new server information), so only the file's header has it.
    COMPARE_PICTURES(sessionPicture(replayed.state(), false).section(QLatin1Char('\n'), 1),
                     liveEnd.section(QLatin1Char('\n'), 1));
}

QTEST_MAIN(TestRewindSim)
#include "tst_rewind_sim.moc"
