/*
 * Drives the chat, admin chat and rcon windows, plus the command history, through Qt Test and
 * checks what they show, send, log and store. The windows get a recording channel instead of a
 * network: a test feeds in a message or works the widgets, then reads the view's document, the
 * last recorded message or a file on disk. init() and cleanup() surround each table row with fresh
 * settings, a fresh session and an emptied channel. The helpers runs() and plain() flush a view
 * before they read it, and a test that looks at the document directly has to do that itself.
 */
#include "adminchatwindow.h"
#include "boundedtextview.h"
#include "chatlogwriter.h"
#include "chatsounds.h"
#include "chatwindow.h"
#include "clc_adminchat.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "commandhistory.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "rconwindow.h"
#include "readablecolor.h"
#include "sessionstate.h"
#include "talktestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The view's text as "text{r,g,b}" runs (italic runs marked with a leading "/"), so a table can state
// layout and colours at once. Grey, chat orange and red have short names.
// The design's colour a fragment shows, as the view made it readable on its base.
QColor designColour(const QColor& shown, const QColor& base)
{
    // The order matters only if two of these turn into the same readable colour on the base: the
    // search below stops at the first match.
    const QColor design[] = {QColor(128, 128, 128), QColor(255, 170, 0),   QColor(255, 0, 0),
                             QColor(0, 96, 128),    QColor(128, 255, 128), QColor(154, 255, 154),
                             QColor(255, 128, 65),  QColor(255, 61, 61),   QColor(62, 255, 62),
                             QColor(154, 205, 255), QColor(205, 205, 205)};
    // The adjustment is applied to each candidate and compared with the shown colour, so it never
    // has to be reversed. That keeps the expected strings the same on a light and on a dark
    // palette.
    for (const QColor& d : design)
        if (shown == readablecolor::fixedOn(d, base))
            return d;
    // A colour outside the list comes back unchanged. The palette's own text colour normally takes
    // this way, and runs() then names it "plain".
    return shown;
}

// Writes the document as one string: a fragment gives its text followed by its colour in braces,
// and blocks are joined by "|". A line "hi" in chat orange, followed by the empty block after its
// line end, gives "hi{chat}|".
QString runs(BoundedTextView* view)
{
    view->flush();
    QString out;
    // The adjusted colours depend on the background, so the base is taken from the view under test
    // and not from the application.
    const QColor base = view->palette().color(QPalette::Base);
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QColor c = designColour(f.charFormat().foreground().color(), base);
            QString name = QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
            // The three fixed names are tried before the palette's text colour, so they win if the
            // text colour happens to equal one of them. A colour that has no name stays as its
            // numbers, for example "255,61,61".
            if (c == QColor(128, 128, 128))
                name = QStringLiteral("grey");
            else if (c == QColor(255, 170, 0))
                name = QStringLiteral("chat");
            else if (c == QColor(255, 0, 0))
                name = QStringLiteral("red");
            else if (c == view->palette().color(QPalette::Text))
                name = QStringLiteral("plain");
            // Names are isolated from the text around them; adminChat() checks that, the rest reads easier
            // without the invisible marks.
            QString text = f.text();
            text.remove(QChar(0x2068)).remove(QChar(0x2069));
            out += (f.charFormat().fontItalic() ? QStringLiteral("/") : QString()) + text + QLatin1Char('{') +
                   name + QLatin1Char('}');
        }
        // The separator goes only between blocks, so a "|" at the end of a result means that the
        // document ends in an empty block.
        if (b.next().isValid())
            out += QLatin1Char('|');
    }
    return out;
}

// Gives the text without colours. Unlike runs() it leaves the invisible isolating marks in, so
// compare names with care; the tests here use it for empty views.
QString plain(BoundedTextView* view)
{
    view->flush();
    return view->toPlainText();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and picks up its values with QFETCH.
class TestTalkWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chatLines_data();
    void chatLines();
    void sayItemsFollowTheGame();
    void sendModes_data();
    void sendModes();
    void sendWhileDownKeepsTheText_data();
    void sendWhileDownKeepsTheText();
    void chatSoundAndLog();
    void alertWordMarksTheLine();
    void adminChat();
    void everyTalkViewHasItsFilter_data();
    void everyTalkViewHasItsFilter();
    void rconLogText_data();
    void rconLogText();
    void rconRunEchoesAndRecalls();
    void historyKeptAcrossRunsWithoutPasswords();
    void historyKnowsSecretsWhereverTheyAre_data();
    void historyKnowsSecretsWhereverTheyAre();

private:
    // Has to be set up before globalSettings is created and released after it is deleted, so that
    // the settings object lives entirely inside the isolated store.
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SessionState> m_session;
    // The windows keep a pointer to this object, so init() assigns a new value into it and its
    // address stays the same.
    RecordingChannel m_channel;
};

void TestTalkWindows::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    globalSettings = new GlobalSettings;
    m_session = std::make_unique<SessionState>();
    // Slot 4 is the one player the chat tests rely on: Bob, on team 3. The 255,61,61 expected for
    // his name in chatLines() depends on that team.
    m_session->players[4].inUse = true;
    m_session->players[4].team = 3; // Red in the default tables
    m_session->playerNames[4] = QStringLiteral("Bob");
    // Clears the recorded messages and the down state of the row before. Otherwise the rows of
    // sendWhileDownKeepsTheText() would leave the channel down for the tests after them.
    m_channel = RecordingChannel();
}

// Undoes init() in reverse order. The windows are locals of the test functions, so they are gone
// before the session and settings they point to.
void TestTalkWindows::cleanup()
{
    delete globalSettings;
    globalSettings = nullptr;
    m_session.reset();
    m_settings.reset();
}

void TestTalkWindows::chatLines_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("spectator");
    QTest::addColumn<bool>("timestamps");
    QTest::addColumn<QString>("expected"); // the time stamp shows as [T]

    // The values are single bits and are combined with OR: a dead player writing to the team has
    // 0x01 | 0x02 = 0x03.
    const int dead = 0x01, team = 0x02, italic = 0x04, console = 0x08, unattributed = 0x10, admin = 0x20;
    // The prefixes and the message text take the chat colour and only the name takes the team's
    // colour, which gives three runs on the line.
    QTest::newRow("dead player to the team")
        << 4 << (dead | team) << false << false << "*DEAD* (TEAM) {chat}Bob{255,61,61}:  hi{chat}|";
    QTest::newRow("spectator to the team")
        << 4 << team << true << false << "(Spectator) {chat}Bob{255,61,61}:  hi{chat}|";
    QTest::newRow("spectator to all") << 4 << 0 << true << false << "*SPEC* {chat}Bob{255,61,61}:  hi{chat}|";
    // The console flag wins over the slot: index 4 is Bob, yet the line is signed "Console" and
    // has no team colour.
    QTest::newRow("console on a player slot")
        << 4 << console << false << false << "Console{128,255,128}:  hi{chat}|";
    // Index 200 has no player set up by init(), so the name has to come from the message's
    // adminName.
    QTest::newRow("admin, unattributed") << 200 << (admin | unattributed) << false << false
                                         << "(ADMIN) {62,255,62}Ann{154,255,154}:  hi{chat}|";
    // Italic covers the time stamp too, so all three runs start with a slash.
    QTest::newRow("with time stamp, italic")
        << 4 << italic << false << true << "/[T]{grey}/Bob{255,61,61}/:  hi{chat}|";
}

void TestTalkWindows::chatLines()
{
    QFETCH(int, index);
    QFETCH(int, flags);
    QFETCH(bool, spectator);
    QFETCH(bool, timestamps);
    QFETCH(QString, expected);
    globalSettings->chatTimestamps = timestamps;
    m_session->players[4].isSpectator = spectator;
    ChatWindow w(&m_channel, m_session.get());

    SVC_PlayerChat m;
    m.index = int16_t(index);
    m.flags = flags;
    // Filled in for all rows, though only the admin row shows it; the others prove that a player's
    // or the console's line ignores it.
    std::strcpy(m.adminName, "Ann");
    std::strcpy(m.text, "hi");
    w.handleChat(&m);
    QString shown = runs(w.view());
    // The clock differs from run to run, so "[12:34:56] " with its blank becomes "[T]". The
    // pattern isn't tied to the start of the text, because runs() puts a slash before an italic
    // stamp.
    shown.replace(QRegularExpression(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\] ")), QStringLiteral("[T]"));
    QCOMPARE(shown, expected);
}

void TestTalkWindows::sayItemsFollowTheGame()
{
    ChatWindow w(&m_channel, m_session.get());
    auto* box = w.findChild<QComboBox*>(QStringLiteral("cmbMethod"));
    // Reads the box anew at each call, so the same lambda serves before and after the items are
    // rebuilt.
    auto items = [box] {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    // The default tables name teams 4 and 5 "Unknown...": no item for them.
    QCOMPARE(items(), (QStringList{"Say", "Center say", "Bottom say", "", "Say to Unassigned team",
                                   "Say to Spectator team", "Say to Blue team", "Say to Red team"}));
    // The order counts: the game directory is set first, the tables are chosen from it, and only
    // then does setupSayItems() rebuild the list from the tables.
    std::strcpy(m_session->gameDir, "tf");
    m_session->selectGameTables();
    // Picks the Spectator item first, so that the check for index 0 proves a reset and not just
    // the starting state.
    box->setCurrentIndex(5);
    w.setupSayItems();
    QCOMPARE(box->currentIndex(), 0);
    // Its tables swap red and blue.
    QCOMPARE(items().at(6), QStringLiteral("Say to Red team"));
    // The item's data is the team number that goes out. Position 6 carries team 2 under both
    // tables; only its label changes from Blue to Red.
    QCOMPARE(box->itemData(6).toInt(), 2);
    QVERIFY(!items().join(QLatin1Char(',')).contains(QStringLiteral("Unknown")));
}

void TestTalkWindows::sendModes_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("sayMode");
    QTest::addColumn<int>("team");
    QTest::newRow("say") << 0 << 0 << 0;
    QTest::newRow("center say") << 1 << 1 << 0;
    QTest::newRow("bottom say") << 2 << 2 << 0;
    // Item 3 is the entry without text, so the team items start at 4. They share say mode 3 and
    // differ in the team number, while the three plain modes send team 0.
    QTest::newRow("to the Blue team") << 6 << 3 << 2;
}

void TestTalkWindows::sendModes()
{
    QFETCH(int, item);
    QFETCH(int, sayMode);
    QFETCH(int, team);
    ChatWindow w(&m_channel, m_session.get());
    w.findChild<QComboBox*>(QStringLiteral("cmbMethod"))->setCurrentIndex(item);
    auto* field = w.findChild<QLineEdit*>(QStringLiteral("txtSayText"));
    // 200 two-byte letters: the field holds 255 bytes, so the text is cut after 127 whole letters.
    field->setText(QString(200, QChar(0xe9)));
    QTest::keyClick(field, Qt::Key_Return);

    CLC_PlayerChat sent;
    QVERIFY(m_channel.last(&sent));
    QCOMPARE(int(sent.sayMode), sayMode);
    QCOMPARE(int(sent.team), team);
    // 127 letters take 254 bytes and one more would need 256. Decoding from UTF-8 also shows a
    // letter cut in half, since it would come out as a replacement character.
    QCOMPARE(QString::fromUtf8(sent.text), QString(127, QChar(0xe9)));
    QCOMPARE(m_channel.udp.last(), false);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(plain(w.view()), QString()); // nothing is echoed; the server's answer shows the line

    field->clear();
    w.findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
    // The single message counted here is the one sent with Return above.
    QCOMPARE(m_channel.sent.size(), 1); // an empty line is not sent
}

void TestTalkWindows::sendWhileDownKeepsTheText_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("chat") << "chat";
    QTest::newRow("admin chat") << "adminchat";
    QTest::newRow("rcon") << "rcon";
}

void TestTalkWindows::sendWhileDownKeepsTheText()
{
    QFETCH(QString, window);
    // Set before the window is built, so the window never sees a working connection.
    m_channel.up = false;
    // Holds the window as a plain widget, which is enough for ownership and findChild(). The view
    // is fetched in the branches because view() needs the concrete type.
    std::unique_ptr<QWidget> w;
    BoundedTextView* view = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    if (window == QLatin1String("chat")) {
        auto* chat = new ChatWindow(&m_channel, m_session.get());
        w.reset(chat);
        view = chat->view();
    } else if (window == QLatin1String("adminchat")) {
        auto* admin = new AdminChatWindow(&m_channel);
        w.reset(admin);
        view = admin->view();
    } else {
        auto* rcon = new RconWindow(&m_channel);
        w.reset(rcon);
        view = rcon->view();
    }
    // The rcon window uses other object names for its input line and button than the two chat
    // windows do.
    field = w->findChild<QLineEdit*>(window == QLatin1String("rcon") ? QStringLiteral("txtCmd")
                                                                     : QStringLiteral("txtSayText"));
    button = w->findChild<QPushButton*>(window == QLatin1String("rcon") ? QStringLiteral("cmdRun")
                                                                        : QStringLiteral("cmdSend"));
    field->setText(QStringLiteral("status"));
    button->click();

    // Three things have to hold together: nothing went out, the field still has the text, and the
    // view's only line is the red notice.
    QVERIFY(m_channel.sent.isEmpty());
    QCOMPARE(field->text(), QStringLiteral("status"));
    QCOMPARE(runs(view),
             QStringLiteral("Not sent: there is no connection to the server. Your text is kept.{red}|"));
}

void TestTalkWindows::chatSoundAndLog()
{
    // Declared before the window, so it is destroyed after it: the window lets go of the log file
    // before the directory is removed.
    QTemporaryDir dir;
    globalSettings->chatLog = true;
    globalSettings->chatLogPath = dir.filePath(QStringLiteral("chat.txt"));
    // With only the second of the two sound settings on, the click is expected. adminChat() turns
    // both on and expects the beep.
    globalSettings->chatTFC = false;
    globalSettings->chatHL2 = true;
    ChatWindow w(&m_channel, m_session.get());
    // Has to exist before the first message, or a problem reported while the log is opened would
    // be missed.
    QSignalSpy problems(&w, &TalkWindow::problem);

    SVC_PlayerChat m;
    m.index = 4;
    m.flags = 0x02;
    // The text mixes two-byte and three-byte letters with a line break. Written out raw, the break
    // would let one player add a line to the log that looks like someone else's.
    std::strcpy(m.text, "h\xc3\xa9 \xe2\x99\xa5\nforged");
    w.handleChat(&m);
    w.handleChat(&m);
    QCOMPARE(w.sounds()->lastPlayed(), ChatSounds::Sound::Click);

    // Read by a second handle while the window keeps the file open: every line is there already.
    QFile file(globalSettings->chatLogPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Two messages give two lines, and the split adds an empty string after the last line break.
    // An unreplaced break inside the text would raise the count to 5.
    QCOMPARE(lines.size(), 3);
    const QRegularExpression date(QStringLiteral("^\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] "));
    QVERIFY2(date.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    // The date stamp "[dd/mm/yyyy hh:mm:ss] " is 22 characters long with its blank. The literal is
    // split before "forged" because its "f" is a hex digit and would be read as part of the
    // escape.
    QCOMPARE(lines[0].mid(22), QString::fromUtf8("(TEAM) Bob:  h\xc3\xa9 \xe2\x99\xa5\xe2\x86\xb5"
                                                 "forged"));
    // Only problems that mention the chat log fail the test; any other report is let pass.
    for (const QList<QVariant>& p : problems)
        QVERIFY2(!p.first().toString().contains(QStringLiteral("chat log")),
                 qPrintable(p.first().toString()));

    // With logging on but no path nothing is written.
    globalSettings->chatLogPath.clear();
    w.handleChat(&m);
    QCOMPARE(QFileInfo(file).size(), file.size());
}

void TestTalkWindows::alertWordMarksTheLine()
{
    globalSettings->alertKeywords = QStringList{QStringLiteral("hacker")};
    ChatWindow w(&m_channel, m_session.get());
    SVC_PlayerChat m;
    m.index = 4;
    // The keyword is set in small letters and written here in capitals, so the match must ignore
    // case.
    std::strcpy(m.text, "there is a HACKER on blue");
    w.handleChat(&m);
    // A second line without the word shows that the mark doesn't carry over to what follows.
    std::strcpy(m.text, "gg");
    w.handleChat(&m);
    w.view()->flush();
    const QTextBlock marked = w.view()->document()->findBlockByNumber(0);
    const QTextBlock plainLine = w.view()->document()->findBlockByNumber(1);
    QCOMPARE(marked.begin().fragment().charFormat().background().color(), w.view()->markBackground());
    // The brush style is checked and not the colour, because a brush that was never set still
    // reports a colour.
    QCOMPARE(plainLine.begin().fragment().charFormat().background().style(), Qt::NoBrush);
}

void TestTalkWindows::adminChat()
{
    QTemporaryDir dir;
    globalSettings->adminChatTimestamps = true;
    globalSettings->adminChatLog = true;
    globalSettings->adminChatLogPath = dir.filePath(QStringLiteral("admins.txt"));
    globalSettings->adminChatTFC = true;
    globalSettings->adminChatHL2 = true;
    AdminChatWindow w(&m_channel);

    SVC_AdminChat m;
    std::strcpy(m.adminName, "Teodor \xc3\x85nstr\xc3\xb6m");
    // Both characters of the line break are replaced one by one, which is why the expected text
    // has two arrows in a row. The rest imitates a line from another admin.
    std::strcpy(m.text, "on it\r\nMira:  fake");
    w.handleChat(&m);
    QString shown = runs(w.view());
    shown.replace(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] ")), QStringLiteral("[T]"));
    QCOMPARE(shown, QString::fromUtf8(
                        "[T]{grey}Teodor \xc3\x85nstr\xc3\xb6m{128,255,128}:  on it\xe2\x86\xb5\xe2\x86\xb5"
                        "Mira:  fake{chat}|"));
    // The name is isolated from the text after it, so a right-to-left name cannot reorder the line.
    QVERIFY(w.view()->toPlainText().contains(QChar(0x2068) + QString::fromUtf8("Teodor \xc3\x85nstr\xc3\xb6m") +
                                             QChar(0x2069) + QStringLiteral(":  ")));
    QCOMPARE(w.sounds()->lastPlayed(), ChatSounds::Sound::Beep); // both set: the beep wins

    QFile file(globalSettings->adminChatLogPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] Teodor"))
                 .match(logged)
                 .hasMatch(),
             qPrintable(logged));
    // One line break in total: the one that ends the entry. The two characters inside the message
    // added none.
    QCOMPARE(logged.count(QLatin1Char('\n')), 1);

    auto* field = w.findChild<QLineEdit*>(QStringLiteral("txtSayText"));
    field->setText(QStringLiteral("anyone there?"));
    // Return is sent to the field itself, so this covers the way from the input line to the
    // channel without the button.
    QTest::keyClick(field, Qt::Key_Return);
    CLC_AdminChat sent;
    QVERIFY(m_channel.last(&sent));
    QCOMPARE(QString::fromUtf8(sent.text), QStringLiteral("anyone there?"));
    QVERIFY(field->text().isEmpty());
}

void TestTalkWindows::everyTalkViewHasItsFilter_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("chat") << "chat";
    QTest::newRow("admin chat") << "adminchat";
    QTest::newRow("rcon") << "rcon";
}

void TestTalkWindows::everyTalkViewHasItsFilter()
{
    QFETCH(QString, window);
    // The common base class is enough here, since the filter field has the same object name in all
    // three windows.
    std::unique_ptr<TalkWindow> w;
    BoundedTextView* view = nullptr;
    if (window == "chat") {
        auto* chat = new ChatWindow(&m_channel, m_session.get());
        view = chat->view();
        w.reset(chat);
    } else if (window == "adminchat") {
        auto* admins = new AdminChatWindow(&m_channel);
        view = admins->view();
        w.reset(admins);
    } else {
        auto* rcon = new RconWindow(&m_channel);
        view = rcon->view();
        w.reset(rcon);
    }
    auto* field = w->findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    QVERIFY(field);
    QVERIFY(!field->accessibleName().isEmpty());
    bool labelled = false;
    // A label counts only if the field is its buddy, which is what ties it to the field for its
    // shortcut key and for screen readers.
    for (const QLabel* label : w->findChildren<QLabel*>())
        labelled = labelled || label->buddy() == field;
    QVERIFY(labelled);
    // Types letter by letter as a user would, so the filter must follow the field while it is
    // being edited, with no Return.
    QTest::keyClicks(field, QStringLiteral("beta"));
    QCOMPARE(view->filter(), QStringLiteral("beta"));
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(view->filter(), QString());
}

void TestTalkWindows::rconLogText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("timestamps");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("suppress");
    QTest::addColumn<QString>("expected");

    const QString stamp = QStringLiteral("L 03/04/2025 - 05:06:07: ");
    const QString event = stamp + QStringLiteral("\"Bob<2>\" say \"12\"\n");
    // A colour stands after the text it belongs to. The stamp has its own colour, quoted text is
    // 0,96,128, a quoted number is red, and the quote marks and the words between them stay plain.
    QTest::newRow("coloured, with time stamp")
        << event << true << true << false
        << "L 03/04/2025 - 05:06:07: {255,128,65}\"{plain}Bob<2>{0,96,128}\" say \"{plain}12{red}\"{plain}|";
    // With colours off the line is a single plain run, and it begins right at the first quote mark
    // once the stamp is gone.
    QTest::newRow("time stamp cut") << event << false << false << false << "\"Bob<2>\" say \"12\"{plain}|";
    // An answer without a line break ends its line all the same.
    QTest::newRow("a stamp further in is text")
        << QStringLiteral("x ") + stamp << false << false << false << "x L 03/04/2025 - 05:06:07: {plain}|";
    // A quote that is never closed runs to the end of the line, so "hello" is coloured as if a
    // closing mark followed.
    QTest::newRow("odd quote: the rest is quoted")
        << QStringLiteral("say \"hello") << true << true << false << "say \"{plain}hello{0,96,128}|";
    // Blanks and a minus sign don't stop a quoted value from counting as a number, and the blanks
    // are kept in the shown text.
    QTest::newRow("quoted number with blanks is a number")
        << QStringLiteral("\" -4 \"") << true << true << false << "\"{plain} -4 {red}\"{plain}|";
    // The expected string is empty without even a "|", so a suppressed line must not leave a blank
    // line behind.
    QTest::newRow("suppressed log line") << event << true << true << true << "";
    // This text has no stamp at its start, and that is what tells command output from a log line.
    QTest::newRow("suppress keeps command output") << QStringLiteral("map     : cp_saltworks\n") << true
                                                   << false << true << "map     : cp_saltworks{plain}|";
}

void TestTalkWindows::rconLogText()
{
    QFETCH(QString, text);
    QFETCH(bool, timestamps);
    QFETCH(bool, colour);
    QFETCH(bool, suppress);
    QFETCH(QString, expected);
    RconWindow w(&m_channel);
    w.findChild<QCheckBox*>(QStringLiteral("chkTimestamps"))->setChecked(timestamps);
    w.findChild<QCheckBox*>(QStringLiteral("chkColor"))->setChecked(colour);
    w.findChild<QCheckBox*>(QStringLiteral("chkSuppress"))->setChecked(suppress);
    w.addLogText(text);
    QCOMPARE(runs(w.view()), expected);
}

void TestTalkWindows::rconRunEchoesAndRecalls()
{
    RconWindow w(&m_channel);
    // Narrow on purpose: 400 letters must be wider than the view, or there would be nothing to
    // scroll. The window is also shown and exposed first, so that its layout has real sizes.
    w.resize(300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    BoundedTextView* view = w.view();
    QCOMPARE(view->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // A long line scrolled sideways: neither log text nor an echo moves the view back.
    w.addLogText(QString(400, QLatin1Char('x')) + QLatin1Char('\n'));
    // The long line has to be in the document before the next step, because a scroll bar limits a
    // new value to its current range and 120 would end up as 0.
    view->flush();
    view->horizontalScrollBar()->setValue(120);

    auto* field = w.findChild<QLineEdit*>(QStringLiteral("txtCmd"));
    for (const char* command : {"status", "maps cp_", "changelevel cp_gravelpit"}) {
        field->setText(QLatin1String(command));
        QTest::keyClick(field, Qt::Key_Return);
    }
    CLC_Rcon sent;
    QVERIFY(m_channel.last(&sent));
    QCOMPARE(QByteArray(sent.command), QByteArray("changelevel cp_gravelpit"));
    QCOMPARE(field->selectedText(), QStringLiteral("changelevel cp_gravelpit")); // Return runs it again
    // Skips everything up to the first "|", which is the line of 400 letters. What remains are the
    // three echoes, in italics and in the order they were run.
    QCOMPARE(runs(view).section(QLatin1Char('|'), 1),
             QStringLiteral("/status{plain}|/maps cp_{plain}|/changelevel cp_gravelpit{plain}|"));
    QCOMPARE(view->horizontalScrollBar()->value(), 120);

    // An unfinished line. Moving through the history must set it aside and give it back at the
    // end.
    field->setText(QStringLiteral("sv_grav"));
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("changelevel cp_gravelpit"));
    // The first Up showed changelevel. These three go to maps, to status and then stay on status,
    // since nothing is older.
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Up); // past the oldest stays there
    QCOMPARE(field->text(), QStringLiteral("status"));
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("maps cp_"));
    // From maps the first of these goes to changelevel and the second leaves the history for the
    // unfinished line.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("sv_grav")); // back to what was being typed

    w.findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
    QCOMPARE(plain(view), QString());
}

void TestTalkWindows::historyKeptAcrossRunsWithoutPasswords()
{
    {
        CommandHistory h;
        // Five more than fit, so the loop leaves "echo 5" as the oldest entry.
        for (int i = 0; i < CommandHistory::kMaxEntries + 5; ++i)
            h.add(QStringLiteral("echo %1").arg(i));
        h.add(QStringLiteral("rcon_password \"s3cret!\""));
        // Capitals and a missing pair of quotes must not hide the command.
        h.add(QStringLiteral("RCON_PASSWORD other"));
        // Has no password command in it, but repeats the value learnt two lines earlier, and that
        // alone keeps it out.
        h.add(QStringLiteral("echo s3cret!"));
        h.add(QStringLiteral("status"));
        h.add(QStringLiteral("echo 5")); // again: moves to the end, once
    }
    // The first history went out of scope above, so this one can know its entries only from the
    // store.
    CommandHistory next;
    const QStringList& e = next.entries();
    QCOMPARE(e.size(), CommandHistory::kMaxEntries);
    // "status" and the final "echo 5" take two places at the end, at the cost of the old "echo 5"
    // and "echo 6". Had the three password lines been kept, the first entry would be "echo 10".
    QCOMPARE(e.first(), QStringLiteral("echo 7"));
    QCOMPARE(e.mid(e.size() - 2), (QStringList{"status", "echo 5"}));
    QCOMPARE(e.count(QStringLiteral("echo 5")), 1);
    // Nothing of the password reached the store.
    QSettings s{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")};
    // The file is read as raw bytes, so that a password would also be found under a key that
    // CommandHistory doesn't hand out.
    QFile file(s.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(!stored.contains("s3cret"));
    // The name was entered in both spellings, hence the small letters before the search.
    QVERIFY(!stored.toLower().contains("rcon_password"));
}

void TestTalkWindows::historyKnowsSecretsWhereverTheyAre_data()
{
    QTest::addColumn<QStringList>("run");         // lines of the first run
    QTest::addColumn<QStringList>("laterRun");    // lines of a run after a restart
    QTest::addColumn<QStringList>("kept");        // the history at the end
    QTest::addColumn<QString>("echoOfLast");       // how the last line of the first run is shown
    // The password command is found after a semicolon too. Both lines stay out of the history, and
    // the mask has eight stars although the password has four letters.
    QTest::newRow("set after another command")
        << QStringList{"echo x; rcon_password S3cr", "echo S3cr"} << QStringList{} << QStringList{}
        << QStringLiteral("echo ********");
    // Both values on the line are learnt, and a quoted one may hold a blank: "c d" is masked as a
    // whole in the last line.
    QTest::newRow("quoted, twice in a line")
        << QStringList{"rcon_password \"a b\";rcon_password \"c d\"", "say c d"} << QStringList{}
        << QStringList{} << QStringLiteral("say ********");
    // The second run must recognise "Hunter2" although no plain copy of it is stored. "echo
    // Hunter" is kept, since a part of a password is not the password.
    QTest::newRow("known again after a restart")
        << QStringList{"rcon_password Hunter2", "status"} << QStringList{"echo Hunter2", "echo Hunter"}
        << QStringList{"status", "echo Hunter"} << QStringLiteral("status");
    // This password never appears in a password command; it is known only because the test hands
    // it over with addSessionSecret().
    QTest::newRow("the login password")
        << QStringList{"echo loginpass", "users"} << QStringList{} << QStringList{"users"}
        << QStringLiteral("users");
}

void TestTalkWindows::historyKnowsSecretsWhereverTheyAre()
{
    QFETCH(QStringList, run);
    QFETCH(QStringList, laterRun);
    QFETCH(QStringList, kept);
    QFETCH(QString, echoOfLast);
    QSettings s{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")};
    // Gives the row an empty history. The sync pushes the removal to the store before
    // CommandHistory reads it.
    s.remove(QStringLiteral("windows/rcon"));
    s.sync();
    {
        CommandHistory h;
        // Comes before the first line is added, so that "echo loginpass" is already recognised
        // when it arrives.
        h.addSessionSecret(QStringLiteral("loginpass"));
        for (const QString& line : run)
            h.add(line);
        // Asked of the same object that took the lines, since masking depends on the secrets it
        // has learnt so far.
        QCOMPARE(h.masked(run.last()), echoOfLast);
    }
    CommandHistory later; // the login password of the last run is not known to this one
    for (const QString& line : laterRun)
        later.add(line);
    QCOMPARE(later.entries(), kept);
    s.sync();
    QFile file(s.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Searches for the secrets of all rows, whichever row is running. The message names the one
    // that was found.
    for (const char* secret : {"S3cr", "a b", "c d", "Hunter2", "loginpass"})
        QVERIFY2(!stored.contains(secret), secret);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTalkWindows)
#include "tst_talkwindows.moc"
