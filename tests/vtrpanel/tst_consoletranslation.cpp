#include "accessiblenames.h"
#include "apptranslations.h"
#include "boundedtextview.h"
#include "consolerecorder.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "loginharness.h"
#include "mainwindow.h"
#include "sessionstate.h"
#include "svc_mapplayerupdate.h"
#include "unbancommands.h"
#include "util.h"
#include "statuswindow.h"
#include "vtrresources.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>

// The console as a German desktop starts it (LANG=de_DE.UTF-8 and nothing else): its windows, menus and
// the texts its code sets are German, so are Qt's own texts, and figures are written the German way.
class TestConsoleTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginWindow();
    void mainWindowMenus_data();
    void mainWindowMenus();
    void everyWindowsAltKeysAreItsOwn();
    void qtsOwnTexts();
    void numbersFollowTheLocale();
    void textsOfPlainClasses();
};

void TestConsoleTranslation::initTestCase()
{
    vtrInitResources();
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
}

void TestConsoleTranslation::loginWindow()
{
    LoginFixture fixture;
    LoginWindow& window = fixture.makeWindow();
    QCOMPARE(window.windowTitle(), QStringLiteral("Am Vantor-Server anmelden"));
    QCOMPARE(fixture.loginButton()->text(), QStringLiteral("Anmelden"));
    QCOMPARE(part<QPushButton>(window, "cmdExit")->text(), QStringLiteral("Beenden"));
    QCOMPARE(part<QLabel>(window, "label_4")->text(), QStringLiteral("Benutzername"));

    // A text the window's code sets, in a message box.
    QString title, text;
    const auto box = answerNextModal<QMessageBox>([&](QMessageBox* b) {
        title = b->windowTitle();
        text = b->text();
        b->accept();
    });
    QTest::mouseClick(fixture.loginButton(), Qt::LeftButton);
    QVERIFY(*box);
    QCOMPARE(title, QStringLiteral("Eingabefehler"));
    QCOMPARE(text, QStringLiteral("Sie müssen eine IP-Adresse eingeben."));
}

void TestConsoleTranslation::mainWindowMenus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("File menu") << "menuFile"
                               << "&Datei";
    QTest::newRow("Connection menu") << "menuConnection"
                                     << "&Verbindung";
    QTest::newRow("Help menu") << "menuHelp"
                               << "&Hilfe";
    QTest::newRow("Exit") << "actionExit"
                          << "&Beenden";
    QTest::newRow("Logout") << "actionLogout"
                            << "&Abmelden";
    QTest::newRow("Auto Reconnect") << "actionAuto_Reconnect"
                                    << "A&utomatisch neu verbinden";
    QTest::newRow("Online Help") << "actionOnline_Help"
                                 << "&Online-Hilfe";
    QTest::newRow("Players button") << "actionPlayers"
                                    << "Spieler";
    QTest::newRow("Map List button") << "actionMap_List"
                                     << "Kartenliste";
    QTest::newRow("Server tool bar") << "toolBar_3"
                                     << "Werkzeugleiste Server";
}

void TestConsoleTranslation::mainWindowMenus()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    IsolatedSettings settings;
    SessionState session;
    FakeLogin login;
    MainWindow window(&login, session);
    QCOMPARE(window.windowTitle(), QStringLiteral("Vantor-Verwaltungskonsole"));
    QObject* part = window.findChild<QObject*>(name);
    QVERIFY2(part, qPrintable(name));
    if (auto* menu = qobject_cast<QMenu*>(part))
        QCOMPARE(menu->title(), text);
    else if (auto* action = qobject_cast<QAction*>(part))
        QCOMPARE(action->text(), text);
    else
        QCOMPARE(qobject_cast<QWidget*>(part)->windowTitle(), text);
}

void TestConsoleTranslation::everyWindowsAltKeysAreItsOwn()
{
    // The German texts bring Alt keys of their own: every window open at once, none may take another's.
    IsolatedSettings settings;
    SessionState session;
    FakeLogin login;
    MainWindow window(&login, session);
    window.show();
    for (const char* name :
         {"actionStatus", "actionPlayers", "actionAdmins", "actionChat", "actionAdmin_Chat", "actionShow_Map",
          "actionMap_List", "actionSettings", "actionRcon", "actionPlayer_History", "actionBan_List"})
        window.findChild<QAction*>(QLatin1String(name))->trigger();
    const QStringList clashes = menuMnemonicClashes(window.menuBar());
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

void TestConsoleTranslation::qtsOwnTexts()
{
    // From Qt's own catalogue (qtbase), e.g. a line edit's context menu.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Rückgängig"));
}

void TestConsoleTranslation::numbersFollowTheLocale()
{
    IsolatedSettings settings;
    SessionState session;
    FakeLogin login;
    MainWindow window(&login, session);
    window.statusWindow()->pingResponse(3, 24);
    const QString ping = window.statusWindow()->findChild<QLabel*>(QStringLiteral("lblPing"))->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^Ping: \\d+,\\d\\dms, Mittel: \\d+,\\d\\dms$"))
                 .match(ping)
                 .hasMatch(),
             qPrintable(ping));

    // The rewind's memory in the status window.
    const QString rewind = window.recorder()->memoryText();
    QVERIFY2(QRegularExpression(QStringLiteral("^Rückblick: 10 min, \\d,\\d MB$")).match(rewind).hasMatch(),
             qPrintable(rewind));

    // A step of the game clock in the status log: the estimate runs 0.25 s ahead of the server's time.
    session.syncLocalTime = getcurtime() - 10.0;
    session.syncServerTime = 490.25;
    SVC_MapPlayerUpdate update;
    update.gameTime = 500.0;
    feed(window, update);
    BoundedTextView* log = window.statusWindow()->log();
    log->flush();
    const QString step = log->toPlainText();
    const QRegularExpression german(QStringLiteral("Spieluhr geht zu schnell\\. Abgezogen: 0,2\\d* s$"));
    QVERIFY2(german.match(step).hasMatch(), qPrintable(step));
}

void TestConsoleTranslation::textsOfPlainClasses()
{
    // Classes without QObject translate too: why a list of unban commands is refused.
    QCOMPARE(UnbanCommands::steamIdTemplateProblem({QStringLiteral("removeid")}),
             QStringLiteral("Keiner der Befehle enthält {steamid} oder {steamid3} oder {steamid64}; sie würden "
                            "also nicht nennen, wessen Sperre aufgehoben wird."));
}

int main(int argc, char* argv[])
{
    // The language comes from LANG alone, as on a desktop set to German; Qt reads it itself, so no
    // generated system locale is needed.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    qputenv("LANG", "de_DE.UTF-8");
    QApplication app(argc, argv);
    // What the console's entry function installs.
    const AppTranslations translations({QStringLiteral("common"), QStringLiteral("vtrpanel")});
    TestConsoleTranslation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_consoletranslation.moc"
