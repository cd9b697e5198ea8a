#include "consolesettings.h"
#include "consoletestsupport.h"
#include "desklayout.h"
#include "globalsettings.h"
#include "highdpi.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "playerswindow.h"
#include "sessionstate.h"
#include "subwindowhost.h"
#include "vtrresources.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Where the console's windows go: the desk of a first start and of Reset Layout, places saved on a larger
// screen, and sub-window places that must never become the main window's.
class TestDeskLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void deskSharesTheAreaWithoutOverlap_data();
    void deskSharesTheAreaWithoutOverlap();
    void resetLayoutInTheMainWindow_data();
    void resetLayoutInTheMainWindow();
    void firstStartLaysOutTheDesk();
    void placesFromALargerScreenLandOnThisOne();
    void subWindowPlacesNeverMoveTheMainWindow();

private:
    static QSettings store()
    {
        return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                         QLatin1String(ConsoleSettings::kApplication)};
    }
    static void setGeometry(QSettings& s, const QString& group, const QRect& r)
    {
        s.setValue(group + QStringLiteral("/x"), r.x());
        s.setValue(group + QStringLiteral("/y"), r.y());
        s.setValue(group + QStringLiteral("/width"), r.width());
        s.setValue(group + QStringLiteral("/height"), r.height());
    }
    // The frames of the desk's four windows; fails the test when one is missing.
    QList<QMdiSubWindow*> deskFrames() const;
    std::unique_ptr<MainWindow> makeWindow()
    {
        return std::make_unique<MainWindow>(&m_login, *m_session);
    }

    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SessionState> m_session;
    FakeLogin m_login;
    std::unique_ptr<MainWindow> m_window;
};

void TestDeskLayout::initTestCase()
{
    vtrInitResources();
}

void TestDeskLayout::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    QVERIFY(m_settings->isValid());
    store().setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    m_session = std::make_unique<SessionState>();
    globalSettings = new GlobalSettings;
}

void TestDeskLayout::cleanup()
{
    m_window.reset();
    m_session.reset();
    delete globalSettings;
    globalSettings = nullptr;
    m_settings.reset();
}

QList<QMdiSubWindow*> TestDeskLayout::deskFrames() const
{
    QList<QMdiSubWindow*> frames;
    for (const char* name : {"status", "players", "map", "chat"}) {
        QWidget* w = m_window->subWindows()->window(QLatin1String(name));
        auto* frame = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (!frame || !frame->isVisible())
            return {};
        frames << frame;
    }
    return frames;
}

void TestDeskLayout::deskSharesTheAreaWithoutOverlap_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("minimum"); // of every window
    QTest::newRow("1600x1000 screen") << QSize(1600, 830) << QSize();
    QTest::newRow("1280x720 at scale 2") << QSize(640, 250) << QSize();
    QTest::newRow("odd sizes") << QSize(1001, 777) << QSize();
    QTest::newRow("minimums that fit") << QSize(1600, 830) << QSize(700, 450);
    QTest::newRow("minimums larger than the area") << QSize(640, 250) << QSize(400, 300);
}

void TestDeskLayout::deskSharesTheAreaWithoutOverlap()
{
    QFETCH(QSize, area);
    QFETCH(QSize, minimum);
    const auto places = desklayout::arrange(area, {minimum, minimum, minimum, minimum});
    int covered = 0;
    for (int i = 0; i < desklayout::kWindowCount; ++i) {
        const QRect r = places[i].frame;
        QVERIFY2(QRect(QPoint(), area).contains(r), places[i].window);
        covered += r.width() * r.height();
        for (int j = i + 1; j < desklayout::kWindowCount; ++j)
            QVERIFY2(!r.intersects(places[j].frame), places[i].window);
    }
    // Edge to edge: nothing of the area is left over.
    QCOMPARE(covered, area.width() * area.height());
    // Where the area has the room, no window is below its minimum.
    if (minimum.width() * 2 <= area.width() && minimum.height() * 2 <= area.height())
        for (const desklayout::Place& p : places)
            QVERIFY2(p.frame.width() >= minimum.width() && p.frame.height() >= minimum.height(), p.window);
}

void TestDeskLayout::resetLayoutInTheMainWindow_data()
{
    // The test runs at scale 2 (main below): 640x360 is a 1280x720 screen, 1600x1000 a screen as large as
    // 1600x1000 at scale 1.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("columnsFit");
    QTest::newRow("1600x1000") << QSize(1600, 1000) << true;
    QTest::newRow("opened on a 1600x1000 screen") << QSize(1440, 900) << true; // 90 % of it
    QTest::newRow("1280x720 at scale 2") << QSize(640, 360) << false;
}

void TestDeskLayout::resetLayoutInTheMainWindow()
{
    QFETCH(QSize, window);
    QFETCH(bool, columnsFit);
    store().setValue(QStringLiteral("windows/main/openSubWindows/rcon"), true); // not the desk's
    m_window = makeWindow();
    m_window->resize(window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->devicePixelRatioF(), 2.0);
    QMdiArea* area = m_window->findChild<QMdiArea*>();
    // Messed up by hand first: maximised, moved away.
    for (QMdiSubWindow* frame : area->subWindowList())
        frame->move(3000, 3000);
    m_window->findChild<QAction*>(QStringLiteral("actionResetLayout"))->trigger();

    const QList<QMdiSubWindow*> frames = deskFrames();
    QCOMPARE(frames.size(), 4);
    // Where the screen has the room, the players table shows every column without scrolling sideways.
    if (columnsFit) {
        auto* players =
            qobject_cast<PlayersWindow*>(m_window->subWindows()->window(QStringLiteral("players")));
        QVERIFY(players);
        QTRY_VERIFY(!players->table()->horizontalScrollBar()->isVisible());
    }
    const QRect inside = area->viewport()->rect();
    for (int i = 0; i < frames.size(); ++i) {
        const QRect r = frames[i]->geometry();
        QVERIFY2(inside.contains(r), qPrintable(frames[i]->widget()->objectName()));
        for (int j = i + 1; j < frames.size(); ++j)
            QVERIFY2(!r.intersects(frames[j]->geometry()), qPrintable(frames[i]->widget()->objectName()));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the windows and back.
    QMdiSubWindow* first = area->activeSubWindow();
    QVERIFY(first);
    m_window->findChild<QAction*>(QStringLiteral("actionNextWindow"))->trigger();
    QVERIFY(area->activeSubWindow() != first);
    m_window->findChild<QAction*>(QStringLiteral("actionPreviousWindow"))->trigger();
    QCOMPARE(area->activeSubWindow(), first);
    QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("actionNextWindow"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_Tab));
    // The menu names the keys as they are pressed, not X11's Backtab.
    QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("actionPreviousWindow"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
}

void TestDeskLayout::firstStartLaysOutTheDesk()
{
    m_window = makeWindow();
    // It opens inside the screen's free area, taking most of it.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(available.contains(m_window->geometry()));
    QVERIFY(m_window->width() * 10 >= available.width() * 8);
    m_window->show();
    QTRY_COMPARE(deskFrames().size(), 4);
}

void TestDeskLayout::placesFromALargerScreenLandOnThisOne()
{
    {
        QSettings s = store();
        setGeometry(s, QStringLiteral("windows/main"), QRect(2400, 1500, 2000, 1400));
        setGeometry(s, QStringLiteral("windows/players"), QRect(1800, 900, 700, 400));
        s.setValue(QStringLiteral("windows/main/openSubWindows/players"), true);
    }
    m_window = makeWindow();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(m_window->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(m_window->x())
                            .arg(m_window->y())
                            .arg(m_window->width())
                            .arg(m_window->height())));
    m_window->show();
    QMdiArea* area = m_window->findChild<QMdiArea*>();
    QWidget* players = m_window->subWindows()->window(QStringLiteral("players"));
    QVERIFY(players);
    QTRY_VERIFY(area->viewport()->rect().contains(players->parentWidget()->geometry()));
}

void TestDeskLayout::subWindowPlacesNeverMoveTheMainWindow()
{
    // Inside the test's screen (800x600 at scale 2).
    const QRect main(20, 15, 370, 280);
    const QRect players(188, 10, 162, 128);
    {
        QSettings s = store();
        setGeometry(s, QStringLiteral("windows/main"), main);
        setGeometry(s, QStringLiteral("windows/players"), players);
        setGeometry(s, QStringLiteral("windows/chat"), QRect(5, 6, 150, 100));
        s.setValue(QStringLiteral("windows/main/openSubWindows/players"), true);
    }
    m_window = makeWindow();
    QCOMPARE(m_window->size(), main.size());
    QCOMPARE(m_window->pos(), main.topLeft());
    QCOMPARE(m_window->subWindows()->window(QStringLiteral("players"))->parentWidget()->geometry(), players);

    // A long-lived window out of the MDI area has the main window as its parent: neither loading nor
    // saving its place touches the main window or the window's saved place.
    QWidget* chat = m_window->subWindows()->window(QStringLiteral("chat"));
    QCOMPARE(chat->parentWidget(), m_window.get());
    QMetaObject::invokeMethod(chat, "loadState");
    QMetaObject::invokeMethod(chat, "saveState");
    QCOMPARE(m_window->size(), main.size());
    QCOMPARE(m_window->pos(), main.topLeft());
    QCOMPARE(store().value(QStringLiteral("windows/chat/width")).toInt(), 150);

    // And the next start opens where this one was.
    m_window.reset();
    m_window = makeWindow();
    QCOMPARE(m_window->size(), main.size());
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    enableHighDpi();
    QApplication app(argc, argv);
    TestDeskLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desklayout.moc"
