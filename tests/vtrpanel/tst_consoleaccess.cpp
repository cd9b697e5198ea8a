#include "accessiblenames.h"
#include "consolesettings.h"
#include "contrastcheck.h"
#include "globalsettings.h"
#include "highdpi.h"
#include "isolatedsettings.h"
#include "loginharness.h"
#include "mainwindow.h"
#include "playerswindow.h"
#include "simconsole.h"
#include "statuswindow.h"
#include "svc_authcomplete.h"
#include "vtrresources.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTableWidget>
#include <QtTest>

// The console as a person with a dark or a light theme, a 2x screen, a keyboard or a screen reader meets it: the
// login window and the main window with its sub-windows, filled from the simulated server.
class TestConsoleAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginWindow_data();
    void loginWindow();
    void mainWindow_data();
    void mainWindow();

private:
    static QString lines(const QStringList& list) { return list.join(QLatin1Char('\n')); }

    IsolatedSettings m_settings;
};

void TestConsoleAccess::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    globalSettings = new GlobalSettings;
}

void TestConsoleAccess::cleanupTestCase()
{
    delete globalSettings;
    globalSettings = nullptr;
}

// Every text is measured on a dark and on a light desktop theme.
static void addThemes()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("light") << lightPalette();
}

void TestConsoleAccess::loginWindow_data()
{
    addThemes();
}

void TestConsoleAccess::mainWindow_data()
{
    addThemes();
}

void TestConsoleAccess::loginWindow()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    LoginFixture fixture;
    fixture.list->entries = {{QStringLiteral("Alpha"), QStringLiteral("alpha.example"), 0,
                              QStringLiteral("ann"), QStringLiteral("pw")}};
    fixture.list->selected = 0;
    LoginWindow& window = fixture.makeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatioF(), 2.0);

    // Nothing squeezed: the form gets the room its fields need with the desktop's font.
    for (const char* name : {"txtIP", "txtPort", "txtUsername", "txtPassword", "cmdLogin"}) {
        QWidget* field = part<QWidget>(window, name);
        QVERIFY2(field->height() >= field->sizeHint().height(), name);
    }

    QVERIFY(walkedControls(&window).size() >= 8);
    QVERIFY2(unnamedControls(&window).isEmpty(), qPrintable(lines(unnamedControls(&window))));
    QVERIFY2(lowContrastTexts(&window).isEmpty(), qPrintable(lines(lowContrastTexts(&window))));

    // Tab walks the form in the order a person fills it in.
    const QStringList order{"cmbServers",  "cmdServerEdit", "txtIP",    "txtPort", "txtUsername",
                            "txtPassword", "checkBox",      "cmdLogin", "cmdExit"};
    part<QWidget>(window, "cmbServers")->setFocus();
    for (const QString& name : order) {
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

void TestConsoleAccess::mainWindow()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    // The login fixture brings and takes its own program-wide records.
    if (!globalSettings)
        globalSettings = new GlobalSettings;
    // Team colours behind the names: the hardest case for the names' text.
    globalSettings->showTeamColor = true;
    SimulatorProcess sim(
        {"--players", "12", "--seed", "5", "--voice", "off", "--quiet", "--chat-flood", "5"});
    SimConsole c;
    QVERIFY(c.logIn(sim));
    MainWindow& window = *c.window;
    window.resize(1200, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->isEnabled() && action->objectName().startsWith(QLatin1String("action")) &&
            !action->icon().isNull())
            action->trigger();
    }
    QVERIFY(QTest::qWaitFor(
        [&] { return window.playersWindow() && window.playersWindow()->table()->rowCount() >= 6; }, 10000));
    // Side by side, so no window hides another's texts from the picture the contrast check reads.
    window.findChild<QMdiArea*>()->tileSubWindows();
    // Chat lines in their fixed colours, with the server's own.
    QWidget* chat = window.findChild<QWidget*>(QStringLiteral("ChatWindow"));
    QVERIFY(chat);
    QVERIFY(QTest::qWaitFor([&] { return chat->findChild<QPlainTextEdit*>()->document()->blockCount() >= 4; },
                            10000));
    QTest::qWait(300);

    QVERIFY2(menuMnemonicClashes(window.menuBar()).isEmpty(),
             qPrintable(lines(menuMnemonicClashes(window.menuBar()))));
    QVERIFY(walkedControls(&window).size() >= 10);
    QVERIFY2(unnamedControls(&window).isEmpty(), qPrintable(lines(unnamedControls(&window))));

    // The sub-windows open on top of each other; a text under another window is not read, so they are laid
    // side by side before the main window's picture is measured.
    window.findChild<QMdiArea*>()->tileSubWindows();
    QTest::qWait(100);
    // A screen reader reads the table cell by cell, and the status log as text.
    QTableWidget* players = window.playersWindow()->table();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(players);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, PlayerTableWriter::kName);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), players->item(0, PlayerTableWriter::kName)->text());
    QAccessibleInterface* log =
        QAccessible::queryAccessibleInterface(window.statusWindow()->findChild<QPlainTextEdit*>());
    QVERIFY(log && log->textInterface());
    QVERIFY(log->textInterface()
                ->text(0, log->textInterface()->characterCount())
                .contains(QLatin1String("authenticated")));

    QStringList lowContrast = lowContrastTexts(&window);
    const QList<QMdiSubWindow*> frames = window.findChild<QMdiArea*>()->subWindowList();
    QVERIFY(frames.size() >= 2);
    for (QMdiSubWindow* frame : frames)
        lowContrast << lowContrastTexts(frame->widget());
    QVERIFY2(lowContrast.isEmpty(), qPrintable(lines(lowContrast)));
}

int main(int argc, char* argv[])
{
    // A screen at scale 2; each test sets the desktop theme.
    qputenv("QT_SCALE_FACTOR", "2");
    enableHighDpi();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TestConsoleAccess test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_consoleaccess.moc"
