/*
 * Starts a simulator process and a logged-in console for each test function, types into the
 * console's windows as a user would, and takes both down again. Incoming text is read back from
 * the views through text(); outgoing messages are read from the simulator's record file through
 * recorded(). init() and recorded() build that file's name from the running test function, so the
 * two must stay in step. Replies cross a process boundary, so checks on them poll with timeouts
 * stretched by kSlowBuildFactor.
 */
#include "adminchatwindow.h"
#include "boundedtextview.h"
#include "chatwindow.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "rconwindow.h"
#include "readablecolor.h"
#include "simconsole.h"
#include "slowbuild.h"
#include "subwindowhost.h"
#include "svc_authcomplete.h"
#include "vtrresources.h"

#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

// The chat, admin chat and rcon windows against the simulated server as a real process: what it says shows
// with its markers, and what the user sends reaches it with the right fields (its --record file).
class TestTalkSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chatFromTheSimulator();
    void sendModesReachTheSimulator();
    void adminChatBothWays();
    void rconCommandsAnswer();
    void sendingWhileDownSendsNothing();

private:
    // Looked up through m_console at each call, like the two getters below, so they work only
    // between init() and cleanup().
    ChatWindow* chat() const { return m_console->window->subWindows()->windowAs<ChatWindow>("chat"); }
    AdminChatWindow* adminChat() const
    {
        return m_console->window->subWindows()->windowAs<AdminChatWindow>("adminchat");
    }
    RconWindow* rcon() const { return m_console->window->subWindows()->windowAs<RconWindow>("rcon"); }
    // Without the marks that isolate names.
    static QString text(BoundedTextView* view)
    {
        // Flushed before reading, so that text still waiting in the view is part of the result.
        view->flush();
        return view->toPlainText().remove(QChar(0x2068)).remove(QChar(0x2069));
    }
    // The messages of one name the simulator received, oldest first.
    QList<QJsonObject> recorded(const char* name) const;
    // Replaces the field's content in one go, then presses Return, which is what sends. The field
    // is found by its object name and must exist in the window.
    static void type(QWidget* window, const char* field, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(field));
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    IsolatedSettings m_settings;
    // Holds one record file per test function, such as rconCommandsAnswer.jsonl, so counts in one
    // test are not disturbed by messages of another.
    QTemporaryDir m_dir;
    // Declared before the console, so that if cleanup() has not run, the console is still
    // destroyed first.
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<SimConsole> m_console;
};

void TestTalkSim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QVERIFY(m_dir.isValid());
    vtrInitResources();
    // The temporary QSettings is destroyed at the end of the statement, which writes the value out
    // before init() makes the first console.
    QSettings{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")}.setValue(
        QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
}

void TestTalkSim::init()
{
    // Must be set before the SimConsole is made below. The test owns the object; cleanup() deletes
    // it.
    globalSettings = new GlobalSettings;
    globalSettings->chatTFC = false; // no sound files in the test's working directory
    const QString record = m_dir.filePath(QStringLiteral("%1.jsonl").arg(QTest::currentTestFunction()));
    // The fixed seed gives the simulator the same random start in each run.
    m_sim =
        std::make_unique<SimulatorProcess>(QStringList{"--players", "16", "--voice", "off", "--seed", "11",
                                                       "--event-rate", "20", "--quiet", "--record", record});
    m_console = std::make_unique<SimConsole>();
    QVERIFY(m_console->logIn(*m_sim));
}

void TestTalkSim::cleanup()
{
    // Reverse order of init(): the console goes while its server and the global settings still
    // exist, so no window outlives what it may use.
    m_console.reset();
    m_sim.reset();
    delete globalSettings;
    globalSettings = nullptr;
}

QList<QJsonObject> TestTalkSim::recorded(const char* name) const
{
    return SimulatorProcess::recordedMessages(
        m_dir.filePath(QStringLiteral("%1.jsonl").arg(QTest::currentTestFunction())), QLatin1String(name));
}

void TestTalkSim::chatFromTheSimulator()
{
    BoundedTextView* view = chat()->view();
    // The simulator's players take turns through every kind of line.
    for (const char* marker : {"(TEAM) ", "*DEAD* ", "Console:  ", "*SPEC* ", "(Spectator) ", "(ADMIN) "})
        QTRY_VERIFY2_WITH_TIMEOUT(text(view).contains(QLatin1String(marker)), marker,
                                  15000 * kSlowBuildFactor);
    // A player's name is in its team colour, and no line is broken by a cut letter.
    QVERIFY(!text(view).contains(QChar(QChar::ReplacementCharacter)));
    // Looks for one text fragment in either team colour. The expected colours pass through
    // readablecolor::fixedOn with the view's own background, so the comparison holds under a light
    // or a dark palette.
    bool coloured = false;
    const QColor base = view->palette().color(QPalette::Base);
    const QColor red = readablecolor::fixedOn(QColor(255, 61, 61), base);
    const QColor blue = readablecolor::fixedOn(QColor(154, 205, 255), base);
    for (QTextBlock b = view->document()->begin(); b.isValid() && !coloured; b = b.next()) {
        // Only lines with a speaker count, and the server console is no player, so its lines could
        // not prove a team colour.
        if (!b.text().contains(QLatin1String(":  ")) || b.text().startsWith(QLatin1String("Console")))
            continue;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QColor c = it.fragment().charFormat().foreground().color();
            coloured = coloured || c == red || c == blue;
        }
    }
    QVERIFY(coloured);
}

void TestTalkSim::sendModesReachTheSimulator()
{
    // The team entries of the send box depend on the game, so the test waits for the game
    // directory and then for the Red entry itself. Choosing index 6 earlier could pick nothing or
    // another entry.
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromLatin1(m_console->state.gameDir) == QLatin1String("tf"),
                             10000 * kSlowBuildFactor);
    ChatWindow* w = chat();
    auto* box = w->findChild<QComboBox*>(QStringLiteral("cmbMethod"));
    QTRY_COMPARE_WITH_TIMEOUT(box->itemText(6), QStringLiteral("Say to Red team"), 5000 * kSlowBuildFactor);
    // Each letter takes two bytes in UTF-8. The 127 letters expected to arrive are 254 bytes, so
    // the long text is cut between letters and never inside one.
    const QString long8 = QString(300, QChar(0x0436)); // 600 bytes of "ж"
    // Each row gives the entry to choose, the text to type, and the three fields the simulator
    // should receive. Entry 6, for example, must arrive as sayMode 3 with team 2, while the first
    // three entries arrive as modes 0, 1 and 2 with team 0.
    const struct
    {
        int item;
        QString text;
        int sayMode;
        int team;
        QString arrives;
    } cases[] = {{0, QStringLiteral("hello all"), 0, 0, QStringLiteral("hello all")},
                 {1, QStringLiteral("centre"), 1, 0, QStringLiteral("centre")},
                 {2, QStringLiteral("bottom"), 2, 0, QStringLiteral("bottom")},
                 {6, QStringLiteral("red only"), 3, 2, QStringLiteral("red only")},
                 {0, long8, 0, 0, QString(127, QChar(0x0436))}};
    for (const auto& c : cases) {
        box->setCurrentIndex(c.item);
        type(w, "txtSayText", c.text);
    }
    // Waiting for all five first makes the indexing below valid. The record is oldest first, so
    // sent[i] belongs to cases[i].
    QTRY_COMPARE_WITH_TIMEOUT(recorded("clc_playerchat").size(), 5, 5000 * kSlowBuildFactor);
    const QList<QJsonObject> sent = recorded("clc_playerchat");
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(sent[i].value("sayMode").toInt(), cases[i].sayMode);
        QCOMPARE(sent[i].value("team").toInt(), cases[i].team);
        QCOMPARE(sent[i].value("text").toString(), cases[i].arrives);
    }
    // The server shows the lines back as the admin's, centre and bottom ones in italics.
    QTRY_VERIFY_WITH_TIMEOUT(text(w->view()).contains(QStringLiteral("(ADMIN) demo:  red only")),
                             5000 * kSlowBuildFactor);
    // The text awaited above is the tail of this one, so the line is already there and only its
    // team marker is left to check.
    QVERIFY(text(w->view()).contains(QStringLiteral("(TEAM) (ADMIN) demo:  red only")));
}

void TestTalkSim::adminChatBothWays()
{
    AdminChatWindow* w = adminChat();
    type(w, "txtSayText", QStringLiteral("Mira, are you watching the chat?"));
    QTRY_VERIFY_WITH_TIMEOUT(
        text(w->view()).contains(QStringLiteral("demo:  Mira, are you watching the chat?")),
        5000 * kSlowBuildFactor);
    // The simulated admin she asked answers.
    QTRY_VERIFY_WITH_TIMEOUT(text(w->view()).contains(QStringLiteral("Mira Quell:  @demo ")),
                             5000 * kSlowBuildFactor);
    // Counts what the console sent: the other admin's answer came the other way and must not
    // appear here.
    QCOMPARE(recorded("clc_adminchat").size(), 1);
}

void TestTalkSim::rconCommandsAnswer()
{
    RconWindow* w = rcon();
    BoundedTextView* view = w->view();
    // Each command waits for its own answer before the next is typed, so a late reply cannot be
    // taken for that of another command.
    type(w, "txtCmd", QStringLiteral("status"));
    QTRY_VERIFY_WITH_TIMEOUT(text(view).contains(QStringLiteral("hostname: Vantor Demo Server")),
                             5000 * kSlowBuildFactor);
    type(w, "txtCmd", QStringLiteral("maps cp_s"));
    QTRY_VERIFY_WITH_TIMEOUT(text(view).contains(QStringLiteral("PENDING:   (fs) cp_saltworks.bsp")),
                             5000 * kSlowBuildFactor);
    type(w, "txtCmd", QStringLiteral("frobnicate now"));
    QTRY_VERIFY_WITH_TIMEOUT(text(view).contains(QStringLiteral("Unknown command \"frobnicate\"")),
                             5000 * kSlowBuildFactor);
    type(w, "txtCmd", QStringLiteral("say server restarts soon"));
    // The effect of this command is looked for in the chat window, since the server says the line
    // to everyone.
    QTRY_VERIFY_WITH_TIMEOUT(text(chat()->view()).contains(QStringLiteral("Console:  server restarts soon")),
                             5000 * kSlowBuildFactor);
    type(w, "txtCmd", QStringLiteral("changelevel ctf_brinehollow"));
    QTRY_VERIFY_WITH_TIMEOUT(text(view).contains(QStringLiteral("Changing level to ctf_brinehollow")),
                             5000 * kSlowBuildFactor);
    // The rcon reply alone does not prove the change; the console's own state must also take the
    // new map name.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(m_console->state.mapName),
                              QStringLiteral("ctf_brinehollow"), 5000 * kSlowBuildFactor);
    // Every command was echoed once, and went out once.
    QCOMPARE(recorded("clc_rcon").size(), 5);
    // The line end tells the echo from the server's reply, where a quotation mark follows the
    // unknown word.
    QCOMPARE(text(view).count(QStringLiteral("frobnicate now\n")), 1);
}

void TestTalkSim::sendingWhileDownSendsNothing()
{
    m_console->connection.abortConnection();
    // The console learns of the lost connection with some delay. Typing before canSend() turns
    // false would test the connected case instead.
    QTRY_VERIFY_WITH_TIMEOUT(!m_console->window->canSend(), 5000 * kSlowBuildFactor);
    type(chat(), "txtSayText", QStringLiteral("anyone?"));
    type(adminChat(), "txtSayText", QStringLiteral("admins?"));
    type(rcon(), "txtCmd", QStringLiteral("status"));
    // An unsent chat line stays in its field, so the user can send it again without retyping.
    QCOMPARE(chat()->findChild<QLineEdit*>("txtSayText")->text(), QStringLiteral("anyone?"));
    QCOMPARE(adminChat()->findChild<QLineEdit*>("txtSayText")->text(), QStringLiteral("admins?"));
    QVERIFY(text(rcon()->view()).contains(QStringLiteral("Not sent")));
    // With its line end this would match the echo of the command, which must not appear for
    // something that never went out.
    QVERIFY(!text(rcon()->view()).contains(QStringLiteral("status\n")));
    // Absence cannot be polled for, so a message sent by mistake gets time to reach the record
    // file before the three checks.
    QTest::qWait(300);
    QVERIFY(recorded("clc_playerchat").isEmpty());
    QVERIFY(recorded("clc_adminchat").isEmpty());
    QVERIFY(recorded("clc_rcon").isEmpty());
}

QTEST_MAIN(TestTalkSim)
#include "tst_talk_sim.moc"
