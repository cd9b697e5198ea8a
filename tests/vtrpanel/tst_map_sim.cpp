#include "clc_kickplayer.h"
#include "consolesettings.h"
#include "isolatedsettings.h"
#include "mapdatatree.h"
#include "mapimage.h"
#include "maplistwindow.h"
#include "mapoverview.h"
#include "simconsole.h"
#include "slowbuild.h"
#include "subwindowhost.h"
#include "svc_authcomplete.h"
#include "vtrresources.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

// The map windows fed by the simulated server: markers where its frames put the players, moving, gone
// when a player leaves, and Change Map through the server's console with the new picture arriving.
class TestMapSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveMap();

private:
    IsolatedSettings m_settings;
    MapDataTree m_tree;
};

void TestMapSim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QVERIFY(m_tree.isValid());
    vtrInitResources();
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    // The simulator's players stay inside -2000..2000; 4 units per pixel, a different colour per map.
    QVERIFY(
        m_tree.putMap(QStringLiteral("cp_saltworks"), QSize(1024, 1024), 0xff806040, "4.0, -2048, 2048\n"));
    QVERIFY(
        m_tree.putMap(QStringLiteral("ctf_brinehollow"), QSize(512, 512), 0xff204080, "8.0, -2048, 2048\n"));
}

void TestMapSim::liveMap()
{
    SimulatorProcess sim({QStringLiteral("--players"), QStringLiteral("16"), QStringLiteral("--seed"),
                          QStringLiteral("11"), QStringLiteral("--voice"), QStringLiteral("off"),
                          QStringLiteral("--quiet")});
    SimConsole s;
    QVERIFY(s.logIn(sim));
    MainWindow& w = *s.window;
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(s.state.mapName), QStringLiteral("cp_saltworks"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.state.syncLocalTime != 0.0 && s.state.countPlayers() >= 16, 10000);

    w.show();
    auto* map = qobject_cast<MapOverview*>(w.subWindows()->show(QStringLiteral("map")));
    QVERIFY(map);
    QVERIFY(map->isTicking());
    QCOMPARE(map->mapImage()->picturePath(),
             m_tree.dataPath(QStringLiteral("images/overviews/cp_saltworks.jpg")));

    // With the newest samples as they are, every shown marker is centred on its frame's pixel.
    map->findChild<QCheckBox*>(QStringLiteral("chkInterpolate"))->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(s.state.players[0].frames.size() > 0, 5000);
    map->update();
    int shown = 0;
    QRect before[SessionState::MAX_PLAYERS];
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const Player& p = s.state.players[slot];
        before[slot] = map->markers().markerRect(slot);
        if (!p.inUse || before[slot].isNull())
            continue;
        const playerframe_s f = p.GetLastFrame();
        const QPoint px = map->description().toPixel(f.x, f.y, 100);
        QCOMPARE(before[slot].topLeft(), px - QPoint(8, 8));
        ++shown;
    }
    QVERIFY2(shown >= 10, qPrintable(QString::number(shown)));

    // Between frames they move (a loaded machine may take a while for the next frames).
    int moved = 0;
    const bool moving = QTest::qWaitFor(
        [&] {
            map->update();
            moved = 0;
            for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
                const QRect now = map->markers().markerRect(slot);
                moved += !before[slot].isNull() && !now.isNull() && now != before[slot];
            }
            return moved >= 5;
        },
        5000 * kSlowBuildFactor);
    QVERIFY2(moving, qPrintable(QString::number(moved)));

    // A player who leaves loses the marker.
    int leaving = -1;
    for (int slot = 0; slot < SessionState::MAX_PLAYERS && leaving < 0; ++slot)
        leaving = s.state.players[slot].inUse ? slot : -1;
    CLC_KickPlayer kick;
    kick.userId = uint16_t(leaving + 1);
    w.SendNetMessage(kick, false);
    QTRY_VERIFY_WITH_TIMEOUT(!s.state.players[leaving].inUse, 5000);
    map->update();
    QVERIFY(!map->markers().exists(leaving));

    // Change Map from the map list: asked, sent as the console's level change, obeyed, the new picture shown.
    auto* list = qobject_cast<MapListWindow*>(w.subWindows()->show(QStringLiteral("maplist")));
    QVERIFY(list);
    auto* names = list->findChild<QListWidget*>(QStringLiteral("lstMaps"));
    QTRY_VERIFY_WITH_TIMEOUT(names->count() >= 12, 5000);
    const QList<QListWidgetItem*> found =
        names->findItems(QStringLiteral("ctf_brinehollow"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    names->setCurrentItem(found.first());
    QCOMPARE(list->previewPath(), QString()); // no preview in this data directory: the built-in one
    QString asked;
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    list->findChild<QPushButton*>(QStringLiteral("cmdChangeMap"))->click();
    QVERIFY(asked.contains(QStringLiteral("ctf_brinehollow")));

    QTRY_COMPARE_WITH_TIMEOUT(map->mapImage()->picturePath(),
                              m_tree.dataPath(QStringLiteral("images/overviews/ctf_brinehollow.jpg")), 10000);
    QCOMPARE(map->windowTitle(), QStringLiteral("Map: ctf_brinehollow"));
    QCOMPARE(map->mapImage()->size(), QSize(512, 512));
    QCOMPARE(map->description().scale, 8.0);
    s.connection.abortConnection();
}

QTEST_MAIN(TestMapSim)
#include "tst_map_sim.moc"
