#include "isolatedsettings.h"
#include "mapdatatree.h"
#include "mapfiles.h"
#include "mapimage.h"
#include "maplistwindow.h"
#include "mapoverview.h"
#include "markedslider.h"
#include "rewindtimeline.h"
#include "sessionrecording.h"
#include "sessionstate.h"
#include "steppedclock.h"
#include "vtrresources.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr double kServerStart = 100.0; // the game time at the clock anchor
constexpr double kLocalStart = 10.0;
const QByteArray kDescription = "4.0, -2048, 2048\n";
constexpr QRgb kMapColour = 0xff3060a0;

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The map window on a session filled by hand, on the stepped clock: where markers go, what is drawn, how
// selection, zoom and the tick behave, and that names from the server never open files outside the data
// directories.
class TestMapOverview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void markersFollowTheFrames();
    void oneDrawingOfMarkersNamesAndBars();
    void deadAndSpectators();
    void selection();
    void zoom();
    void tickRunsOnlyWhileShownAndMoving();
    void optionsAreKept();
    void timelineFitsTheNarrowestWindow();
    void spaceIsTheFocusedControlsKey();
    void hostileNames_data();
    void hostileNames();

private:
    Player& addPlayer(int slot, int team = 2, bool alive = true, int health = 100, int maxHealth = 100);
    // The clock at a server game time (the render time is 0.1 s behind it).
    static void setServerTime(double t) { SteppedClock::set(kLocalStart + (t - kServerStart)); }

    IsolatedSettings m_settings;
    std::unique_ptr<MapDataTree> m_tree;
    std::unique_ptr<SessionState> m_session;
};

void TestMapOverview::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    SteppedClock::install();
    m_tree = std::make_unique<MapDataTree>();
    QVERIFY(m_tree->isValid());
    QVERIFY(m_tree->putMap(QStringLiteral("cp_test"), QSize(1024, 1024), kMapColour, kDescription));
}

void TestMapOverview::init()
{
    m_session = std::make_unique<SessionState>();
    std::strcpy(m_session->mapName, "cp_test");
    SteppedClock::set(kLocalStart);
    m_session->syncLocalTime = getcurtime();
    m_session->syncServerTime = kServerStart;
}

Player& TestMapOverview::addPlayer(int slot, int team, bool alive, int health, int maxHealth)
{
    Player& p = m_session->players[slot];
    p.inUse = true;
    p.team = team;
    p.isSpectator = m_session->teamName(team) == QLatin1String("Spectator");
    p.alive = alive;
    p.health = health;
    p.maxHealth = maxHealth;
    m_session->playerNames[slot] = m_session->playerShortNames[slot] = QStringLiteral("Player %1").arg(slot);
    return p;
}

void TestMapOverview::markersFollowTheFrames()
{
    MapOverview map(*m_session);
    QCOMPARE(map.windowTitle(), QStringLiteral("Map: cp_test"));
    QCOMPARE(map.mapImage()->picturePath(), m_tree->dataPath(QStringLiteral("images/overviews/cp_test.jpg")));

    Player& walker = addPlayer(3);
    walker.AddFrame(100.0, 2, 0, 800, 0);
    walker.AddFrame(100.5, 402, 0, 800, 0);
    Player& still = addPlayer(7);
    still.AddFrame(100.0, -1024, 1024, 0, 0);

    // Halfway between the two samples the marker is halfway: world (202, 0) is pixel (562, 512).
    setServerTime(100.35);
    map.update();
    QCOMPARE(map.markers().markerRect(3), QRect(562 - 8, 512 - 8, 16, 16));
    QCOMPARE(map.markers().markerRect(7), QRect(256 - 8, 256 - 8, 16, 16));

    // On towards the newest sample, then no further than 0.1 s past it.
    setServerTime(100.6);
    map.update();
    QCOMPARE(map.markers().markerRect(3).center().x(), (402 + 2048) / 4 - 1);
    setServerTime(101.5);
    map.update();
    QCOMPARE(map.markers().markerRect(3).x(), int((402 + 80 + 2048) / 4.0 - 8));

    // Without interpolation the newest sample is used as it is.
    map.findChild<QCheckBox*>(QStringLiteral("chkInterpolate"))->setChecked(false);
    setServerTime(100.35);
    map.update();
    QCOMPARE(map.markers().markerRect(3).x(), (402 + 2048) / 4 - 8);

    // The name sits centred above the marker, the bar centred below it.
    const QRect marker = map.markers().markerRect(3);
    const QRect name = map.markers().nameRect(3);
    QCOMPARE(name.bottom() + 1, marker.top());
    QVERIFY(qAbs(name.center().x() - marker.center().x()) <= 1);
    QCOMPARE(map.markers().barRect(3), QRect(marker.x() + 8 - 20, marker.bottom() + 1, 40, 6));

    // A player who leaves loses the marker at the next tick.
    m_session->clearPlayer(3);
    map.update();
    QVERIFY(!map.markers().exists(3));
    QVERIFY(map.markers().markerRect(3).isNull());
    QVERIFY(map.markers().exists(7));
}

void TestMapOverview::oneDrawingOfMarkersNamesAndBars()
{
    MapOverview map(*m_session);
    addPlayer(1, 2, true, 100, 100).AddFrame(100.0, 0, 0, 0, 0);        // full green bar
    addPlayer(2, 3, true, 100, 0).AddFrame(100.0, 1024, 0, 0, 0);       // maximum not known
    addPlayer(3, 2, true, 50, 100).AddFrame(100.0, -1024, -1024, 0, 0); // half bar
    map.findChild<QCheckBox*>(QStringLiteral("chkNoNameBackground"))->setChecked(false);
    setServerTime(100.2);
    map.update();

    QImage shot(map.mapImage()->size(), QImage::Format_RGB32);
    map.mapImage()->render(&shot);
    auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 &&
               qAbs(qBlue(a) - qBlue(b)) < 24;
    };
    QVERIFY(near(shot.pixel(900, 900), kMapColour)); // the picture itself

    const QRect bar1 = map.markers().barRect(1);
    QCOMPARE(shot.pixel(bar1.topLeft()), qRgb(0, 0, 0));                // the frame
    QCOMPARE(shot.pixel(bar1.x() + 30, bar1.y() + 2), qRgb(0, 255, 0)); // the fill
    const QRect bar3 = map.markers().barRect(3);
    QCOMPARE(shot.pixel(bar3.x() + 5, bar3.y() + 2), qRgb(127, 127, 0));
    QCOMPARE(shot.pixel(bar3.x() + 30, bar3.y() + 2), qRgb(0, 0, 0)); // past the half

    // No bar for an unknown maximum: below the marker is the map.
    QVERIFY(map.markers().barRect(2).isNull());
    const QRect marker2 = map.markers().markerRect(2);
    QVERIFY(near(shot.pixel(marker2.center().x() + 15, marker2.bottom() + 3), kMapColour));
    // The name has its black background, over the map.
    const QRect name2 = map.markers().nameRect(2);
    QCOMPARE(shot.pixel(name2.topLeft()), qRgb(0, 0, 0));
    // The marker picture is drawn where the marker is.
    QVERIFY(!near(shot.pixel(marker2.center()), kMapColour));
}

void TestMapOverview::deadAndSpectators()
{
    MapOverview map(*m_session);
    addPlayer(1, 2, false, 0, 100).AddFrame(100.0, 0, 0, 0, 0);
    Player& watcher = addPlayer(2, 1, false, 0, 0); // team 1 is the spectators
    watcher.AddFrame(100.0, 500, 500, 0, 0);
    QVERIFY(watcher.isSpectator);
    setServerTime(100.2);
    map.update();
    // Hidden: the dead player with name and bar; a spectator is not dead and stays, without a bar.
    QVERIFY(map.markers().markerRect(1).isNull());
    QVERIFY(map.markers().nameRect(1).isNull());
    QVERIFY(!map.markers().markerRect(2).isNull());
    QVERIFY(map.markers().barRect(2).isNull());

    map.findChild<QCheckBox*>(QStringLiteral("chkHideDead"))->setChecked(false);
    map.update();
    QVERIFY(!map.markers().markerRect(1).isNull());
    QVERIFY(map.markers().barRect(1).isNull()); // the dead have no health bar
    QVERIFY(map.markers().picture(1) != map.markers().picture(2));
}

void TestMapOverview::selection()
{
    MapOverview map(*m_session);
    map.resize(673, 520);
    addPlayer(5).AddFrame(100.0, 0, 0, 0, 0);
    m_session->players[5].AddFrame(100.0, 0, 0, 0, 0);
    setServerTime(100.2);
    map.update();
    auto* panel = map.findChild<QGroupBox*>(QStringLiteral("grpSelectedPlayer"));
    QWidget* picture = map.mapImage();
    const QPoint onMarker = map.markers().markerRect(5).center();
    const QPoint offMarker(100, 900);

    map.selectPlayer(300);
    QCOMPARE(map.selectedPlayer(), 127);
    map.selectPlayer(-7);
    QCOMPARE(map.selectedPlayer(), -1);
    QVERIFY(panel->isHidden());

    // By default a right click on a marker selects; hovering does not.
    sendMouse(picture, QEvent::MouseMove, onMarker, Qt::NoButton, Qt::NoButton);
    QCOMPARE(map.selectedPlayer(), -1);
    sendMouse(picture, QEvent::MouseButtonPress, onMarker, Qt::RightButton, Qt::RightButton);
    QCOMPARE(map.selectedPlayer(), 5);
    QVERIFY(!panel->isHidden());
    map.update();
    QCOMPARE(map.findChild<QLabel*>(QStringLiteral("lblPlayerName"))->text(), QStringLiteral("Player 5"));
    QCOMPARE(map.findChild<QLabel*>(QStringLiteral("lblPlayerLocation"))->text(), QStringLiteral("0, 0"));
    QCOMPARE(map.findChild<QLabel*>(QStringLiteral("lblPlayerAlive"))->text(), QStringLiteral("Yes 100/100"));
    QCOMPARE(map.findChild<QLabel*>(QStringLiteral("lblPlayerTeam"))->text(), QStringLiteral("Blue (2)"));

    // A left press on the picture deselects, even without dragging.
    sendMouse(picture, QEvent::MouseButtonPress, offMarker, Qt::LeftButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseButtonRelease, offMarker, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(map.selectedPlayer(), -1);

    // Hover selection, and right clicks then do nothing.
    map.findChild<QRadioButton*>(QStringLiteral("optHover"))->setChecked(true);
    sendMouse(picture, QEvent::MouseButtonPress, onMarker, Qt::RightButton, Qt::RightButton);
    QCOMPARE(map.selectedPlayer(), -1);
    sendMouse(picture, QEvent::MouseMove, onMarker, Qt::NoButton, Qt::NoButton);
    QCOMPARE(map.selectedPlayer(), 5);

    // A selected player who leaves is deselected at the next tick.
    m_session->clearPlayer(5);
    map.update();
    QCOMPARE(map.selectedPlayer(), -1);
    QVERIFY(panel->isHidden());
}

void TestMapOverview::zoom()
{
    MapOverview map(*m_session);
    MapImage* picture = map.mapImage();
    addPlayer(0).AddFrame(100.0, 400, 400, 0, 0);
    setServerTime(100.2);
    map.update();
    QCOMPARE(map.markers().markerRect(0).topLeft(), QPoint(612 - 8, 412 - 8));

    picture->setZoomPercent(200);
    QCOMPARE(picture->size(), QSize(2048, 2048));
    QCOMPARE(map.findChild<QLabel*>(QStringLiteral("lblZoom"))->text(), QStringLiteral("200%"));
    map.update();
    QCOMPARE(map.markers().markerRect(0).topLeft(), QPoint(1224 - 8, 824 - 8));

    picture->setZoomPercent(10);
    QCOMPARE(picture->zoomPercent(), 50);
    picture->setZoomPercent(400);
    QCOMPARE(picture->zoomPercent(), 250);

    picture->setZoomPercent(240);
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(picture->mapToGlobal(QPoint(10, 10))), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &wheel);
    }
    QCOMPARE(picture->zoomPercent(), 250);
}

void TestMapOverview::tickRunsOnlyWhileShownAndMoving()
{
    MapOverview map(*m_session);
    QVERIFY(!map.isTicking());
    map.show();
    QVERIFY(map.isTicking());
    QCOMPARE(map.tickInterval(), MapOverview::kTickMs);

    // Nobody moves: after a while the tick slows down.
    addPlayer(0).AddFrame(100.0, 0, 0, 0, 0);
    setServerTime(100.2);
    for (int i = 0; i < MapOverview::kIdleTicks + 1; ++i)
        map.update();
    QCOMPARE(map.tickInterval(), MapOverview::kIdleTickMs);

    // Someone moves: full speed at once.
    m_session->players[0].AddFrame(100.25, 300, 0, 0, 0);
    setServerTime(100.45);
    map.update();
    QCOMPARE(map.tickInterval(), MapOverview::kTickMs);

    map.hide();
    QVERIFY(!map.isTicking());
}

void TestMapOverview::optionsAreKept()
{
    QMdiArea area;
    auto* map = new MapOverview(*m_session);
    QMdiSubWindow* frame = area.addSubWindow(map);
    map->loadState();
    // The defaults of a first start.
    QVERIFY(map->findChild<QCheckBox*>(QStringLiteral("chkFollowPlayer"))->isChecked());
    QVERIFY(map->findChild<QRadioButton*>(QStringLiteral("optRightClick"))->isChecked());
    QVERIFY(map->findChild<QCheckBox*>(QStringLiteral("chkHideDead"))->isChecked());
    QVERIFY(!map->findChild<QCheckBox*>(QStringLiteral("chkShowClasses"))->isChecked());
    QVERIFY(
        !map->findChild<QCheckBox*>(QStringLiteral("chkNoNameBackground"))->isChecked()); // names on a plate

    map->findChild<QCheckBox*>(QStringLiteral("chkShowClasses"))->setChecked(true);
    map->findChild<QRadioButton*>(QStringLiteral("optHover"))->setChecked(true);
    map->findChild<QSpinBox*>(QStringLiteral("spnMinIconSize"))->setValue(24);
    map->mapImage()->setZoomPercent(150);
    delete frame; // closing the frame destroys the window, which saves

    auto* again = new MapOverview(*m_session);
    area.addSubWindow(again);
    again->loadState();
    QVERIFY(again->findChild<QCheckBox*>(QStringLiteral("chkShowClasses"))->isChecked());
    QVERIFY(again->findChild<QRadioButton*>(QStringLiteral("optHover"))->isChecked());
    QCOMPARE(again->findChild<QSpinBox*>(QStringLiteral("spnMinIconSize"))->value(), 24);
    QCOMPARE(again->mapImage()->zoomPercent(), 150);
}

void TestMapOverview::spaceIsTheFocusedControlsKey()
{
    QMdiArea area;
    area.resize(1600, 1000);
    auto* map = new MapOverview(*m_session);
    area.addSubWindow(map);
    SessionRecording recording;
    recording.begin(*m_session, kLocalStart);
    recording.recordPingSample(kLocalStart + 60.0, 0.01, *m_session);
    map->setRecording(&recording);
    area.show();
    QApplication::setActiveWindow(&area);
    QVERIFY(QTest::qWaitForWindowActive(&area));
    RewindTimeline* timeline = map->timeline();
    timeline->refresh();
    timeline->rewindTo(kLocalStart + 20.0);

    // On a check box Space checks it, and the timeline stays as it was.
    auto* names = map->findChild<QCheckBox*>(QStringLiteral("chkShowNames"));
    QVERIFY(names);
    const bool checked = names->isChecked();
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Space);
    QCOMPARE(names->isChecked(), !checked);
    QVERIFY(!timeline->isPlaying());

    // Anywhere else in the window it plays and pauses.
    map->findChild<QScrollArea*>(QStringLiteral("mapScrollArea"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(timeline->isPlaying());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!timeline->isPlaying());
}

void TestMapOverview::timelineFitsTheNarrowestWindow()
{
    QMdiArea area;
    area.resize(1600, 1000);
    auto* map = new MapOverview(*m_session);
    QMdiSubWindow* frame = area.addSubWindow(map);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const int withoutTimeline = frame->minimumSizeHint().width();

    SessionRecording recording;
    recording.begin(*m_session, kLocalStart);
    recording.recordPingSample(kLocalStart + 60.0, 0.01, *m_session);
    map->setRecording(&recording);
    RewindTimeline* timeline = map->timeline();
    timeline->refresh();
    timeline->rewindTo(kLocalStart + 20.0); // the banner shows too
    // The strip under the map never makes the window wider than the map and its options need.
    QCOMPARE(frame->minimumSizeHint().width(), withoutTimeline);

    // At the smallest frame the window allows, every control of the strip is whole and in view.
    frame->resize(frame->minimumSizeHint());
    QTRY_COMPARE(frame->size(), frame->minimumSizeHint());
    QApplication::processEvents();
    const QRect shown = map->rect();
    QVector<QRect> taken;
    for (QWidget* w : timeline->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible())
            continue;
        const QRect r(w->mapTo(map, QPoint(0, 0)), w->size());
        QVERIFY2(shown.contains(r), qPrintable(w->objectName()));
        QVERIFY2(r.width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        for (const QRect& other : taken)
            QVERIFY2(!other.intersects(r), qPrintable(w->objectName()));
        taken.push_back(r);
    }
    QVERIFY(taken.size() >= 8); // banner, slider, six controls
}

void TestMapOverview::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    // Where the name would lead if it were taken as a path, relative to the working directory; a
    // picture and a description are put there.
    QTest::addColumn<QString>("bait");

    QTest::newRow("climbing out") << "../../x"
                                  << "x";
    QTest::newRow("climbing out of the data directory") << "../../../../cwd/y"
                                                        << "y";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "images/overviews/etc/passwd";
    QTest::newRow("backslash") << "a\\b"
                               << "images/overviews/a\\b";
    QTest::newRow("over-long") << QString(200, QLatin1Char('m')) << QString();
    QTest::newRow("invalid UTF-8 as it arrives") << QString::fromLatin1("cp_\xff\xfe") << QString();
    QTest::newRow("hidden file") << ".cp_test"
                                 << "images/overviews/.cp_test";
}

void TestMapOverview::hostileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, bait);
    // Baits in the working directory and where the name leads from the data directory, as long as that is
    // inside the temporary tree.
    QStringList baits;
    if (!bait.isEmpty())
        baits << m_tree->root() + QStringLiteral("/cwd/") + bait;
    for (const QString& dir : {QStringLiteral("images/overviews/"), QStringLiteral("images/maps/")})
        baits << QDir::cleanPath(m_tree->dataPath(dir + name));
    for (const QString& path : baits) {
        if (!path.startsWith(m_tree->root() + QLatin1Char('/')))
            continue;
        QVERIFY(
            MapDataTree::putPicture(path + QStringLiteral(".jpg"), QSize(64, 64), MapDataTree::kStrayColour));
        QVERIFY(MapDataTree::putText(path + QStringLiteral(".txt"), "1.0, 0, 0"));
    }

    for (MapFiles::Kind kind :
         {MapFiles::Kind::OverviewPicture, MapFiles::Kind::OverviewDescription, MapFiles::Kind::Preview})
        QCOMPARE(MapFiles::locate(kind, name), QString());

    MapOverview map(*m_session);
    QSignalSpy log(&map, &MapOverview::statusText);
    map.mapChanged(QStringLiteral("cp_test"), name);
    // The built-in grid, the default mapping, and a line in the status log.
    QCOMPARE(map.mapImage()->picturePath(), QString());
    QCOMPARE(map.mapImage()->mapPixmap().width(), 1024);
    QVERIFY(map.mapImage()->mapPixmap().toImage().pixel(512, 512) != MapDataTree::kStrayColour);
    QCOMPARE(map.description().scale, 32.0);
    QCOMPARE(map.description().originX, -16384);
    QVERIFY(log.wait(1000));
    QVERIFY(log.at(0).at(0).toString().startsWith(QStringLiteral("The map name \"")));

    MapListWindow list(nullptr);
    QSignalSpy listLog(&list, &MapListWindow::statusText);
    list.mapSelectionChanged(name);
    QCOMPARE(list.previewPath(), QString());
    QCOMPARE(listLog.count(), 1);
}

QTEST_MAIN(TestMapOverview)
#include "tst_mapoverview.moc"
