/*
 * Each test fills a session state and a chat message, passes them to `chat::buildLine` with a
 * fixed time and compares the coloured pieces, the time stamp or the log text. The message's index
 * selects the slot that supplies the sender's name and team, and its flags decide which prefixes
 * and names appear. The table test compares lines in a compact "text{colour}" notation, which
 * leaves out the direction marks around names; a separate test checks those. The last tests make
 * sure that text from the server can neither reverse a line nor break it in two.
 */
#include "tst_widgets.h"

#include "chatline.h"
#include "sessionstate.h"
#include "svc_playerchat.h"

#include <QTest>

#include <cstring>

namespace {

// Colours by the names a reader of the expected lines knows them by.
QString colourName(const QColor& c)
{
    // This comes first because Qt gives an invalid colour the name of black, which would hide the
    // difference in a failed comparison.
    if (!c.isValid())
        return QStringLiteral("invalid");
    const struct
    {
        QColor colour;
        const char* name;
    } known[] = {
        {QColor(255, 170, 0), "chat"},        {QColor(128, 255, 128), "console"},
        {QColor(62, 255, 62), "adminMarker"}, {QColor(154, 255, 154), "adminName"},
        {QColor(255, 61, 61), "red"},         {QColor(205, 205, 205), "grey"},
    };
    for (const auto& k : known) {
        if (k.colour == c)
            return QLatin1String(k.name);
    }
    // A colour that is not in the table appears as its hex value, so a mismatch still shows what
    // was used.
    return c.name();
}

// "text{colour}" for every piece, in order; the isolation of names is checked on its own.
QString render(const chat::Line& line)
{
    QString out;
    for (int i = 0; i < line.pieceCount; ++i) {
        QString text = line.pieces[i].text;
        // U+2068 opens an isolate and U+2069 closes it; both are invisible and would make the
        // expected strings hard to read.
        text.remove(QChar(0x2068)).remove(QChar(0x2069));
        out += text + QLatin1Char('{') + colourName(line.pieces[i].color) + QLatin1Char('}');
    }
    return out;
}

} // namespace

void TestChatLine::pieces_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("spectator"); // the sender slot's isSpectator
    QTest::addColumn<int>("team");
    QTest::addColumn<QByteArray>("adminName");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("italic");

    // Each flag is a bit of its own, so rows combine them with `|`.
    const int dead = 0x01, team = 0x02, italic = 0x04, console = 0x08, unattributed = 0x10, admin = 0x20;
    // Team 3 is "Red" in the default tables, team 1 "Spectator".
    QTest::newRow("living player, team chat")
        << 4 << team << false << 3 << QByteArray() << "(TEAM) {chat}Bob{red}:  {chat}hi\n{chat}" << false;
    QTest::newRow("dead player, team chat")
        << 4 << (dead | team) << false << 3 << QByteArray()
        << "*DEAD* {chat}(TEAM) {chat}Bob{red}:  {chat}hi\n{chat}" << false;
    // The dead flag is set here as well, but a spectator gets *SPEC* in place of *DEAD*.
    QTest::newRow("spectator to all")
        << 4 << dead << true << 1 << QByteArray() << "*SPEC* {chat}Bob{grey}:  {chat}hi\n{chat}" << false;
    // In team chat the prefix is the name of the spectators' team, and neither *SPEC* nor *DEAD*
    // is added.
    QTest::newRow("spectator to the team, no spectator marker")
        << 4 << (dead | team) << true << 1 << QByteArray() << "(Spectator) {chat}Bob{grey}:  {chat}hi\n{chat}"
        << false;
    // Slot 4 belongs to Bob, yet the console flag replaces both his name and his team colour.
    QTest::newRow("console on a valid slot uses no team colour")
        << 4 << console << false << 3 << QByteArray() << "Console{console}:  {chat}hi\n{chat}" << false;
    // Unattributed wins over console: even the name "Console" and the separator disappear.
    QTest::newRow("console and unattributed: text only")
        << 4 << (console | unattributed) << false << 3 << QByteArray() << "hi\n{chat}" << false;
    // Index 200 is no player slot, so the name can only come from the message's own `adminName`.
    // The accented letter checks that it is read as UTF-8.
    QTest::newRow("admin, unattributed")
        << 200 << (unattributed | admin) << false << 0 << QByteArray("Jos\xc3\xa9")
        << QString::fromUtf8("(ADMIN) {adminMarker}José{adminName}:  {chat}hi\n{chat}") << false;
    QTest::newRow("unattributed alone")
        << 4 << unattributed << false << 3 << QByteArray() << "hi\n{chat}" << false;
    QTest::newRow("team line from no slot")
        << 200 << team << false << 0 << QByteArray() << "(TEAM) {chat}hi\n{chat}" << false;
    QTest::newRow("negative index is no slot")
        << -1 << 0 << false << 0 << QByteArray() << "hi\n{chat}" << false;
    // An unknown team costs the name its colour but not its place in the line.
    QTest::newRow("team outside the tables")
        << 4 << 0 << false << 9 << QByteArray() << "Bob{invalid}:  {chat}hi\n{chat}" << false;
    QTest::newRow("italic line") << 4 << italic << false << 3 << QByteArray() << "Bob{red}:  {chat}hi\n{chat}"
                                 << true;
}

void TestChatLine::pieces()
{
    QFETCH(int, index);
    QFETCH(int, flags);
    QFETCH(bool, spectator);
    QFETCH(int, team);
    QFETCH(QByteArray, adminName);
    QFETCH(QString, expected);
    QFETCH(bool, italic);

    SessionState state;
    state.players[4].inUse = true;
    state.players[4].team = team;
    state.players[4].isSpectator = spectator;
    state.playerNames[4] = QStringLiteral("Bob");

    SVC_PlayerChat message;
    message.index = int16_t(index);
    message.flags = flags;
    // `qstrncpy` cuts to the size of the array and always terminates it, so a long value in a row
    // could not run over the field.
    qstrncpy(message.adminName, adminName.constData(), sizeof message.adminName);
    qstrncpy(message.text, "hi", sizeof message.text);

    // The time is passed in as a fixed value, so no result depends on the clock.
    const chat::Line line =
        chat::buildLine(message, state, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)));
    QCOMPARE(render(line), expected);
    QCOMPARE(line.italic, italic);
}

void TestChatLine::timeStampAndLogString()
{
    SessionState state;
    state.players[4].team = 3;
    state.playerNames[4] = QStringLiteral("Bob");
    SVC_PlayerChat message;
    message.index = 4;
    // This is the team flag, the source of "(TEAM)" in the log line below.
    message.flags = 0x02;
    qstrncpy(message.text, "h\xc3\xa9", sizeof message.text);

    // Day and month differ on purpose: 4 March has to appear as 03/04, which shows that the month
    // comes first.
    const chat::Line line = chat::buildLine(message, state, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    QCOMPARE(line.timeStamp, QStringLiteral("[05:06:07] "));
    // The log line carries the full date once and no second time stamp.
    QCOMPARE(line.logText, QString::fromUtf8("[03/04/2025 05:06:07] (TEAM) Bob:  hé\n"));
}

void TestChatLine::bidiControlsCannotTurnTheLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownText");
    // Each control character is replaced by one U+FFFD, so the reader can see that something was
    // there. In the third row the text has one control before "x" and two after it, and the result
    // has the same number of marks in the same places.
    const QString bad(QChar(0xFFFD));
    QTest::newRow("override in the name") << QString::fromUtf8("\u202eBob") << QStringLiteral("hi")
                                          << bad + "Bob" << QStringLiteral("hi");
    QTest::newRow("override in the text") << QStringLiteral("Bob") << QString::fromUtf8("hi \u202egninrow")
                                          << QStringLiteral("Bob") << "hi " + bad + "gninrow";
    QTest::newRow("isolates and marks")
        << QString::fromUtf8("\u2066A\u2069\u200f") << QString::fromUtf8("\u2067x\u061c\u202a")
        << bad + "A" + bad + bad << bad + "x" + bad + bad;
    // Right-to-left letters are text, not controls: kept, and the name isolated from what follows.
    QTest::newRow("a right-to-left name") << QString::fromUtf8("\u05d3\u05e0\u05d4") << QStringLiteral("1")
                                          << QString::fromUtf8("\u05d3\u05e0\u05d4") << QStringLiteral("1");
}

void TestChatLine::bidiControlsCannotTurnTheLine()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shownName);
    QFETCH(QString, shownText);
    SessionState state;
    state.players[4].inUse = true;
    state.playerNames[4] = name;
    SVC_PlayerChat message;
    message.index = 4;
    qstrncpy(message.text, text.toUtf8().constData(), sizeof message.text);
    const chat::Line line = chat::buildLine(message, state, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    // The pieces are the name, the separator and the text, since no flag asks for a prefix; the
    // indexes below rely on this.
    QCOMPARE(line.pieceCount, 3);
    // The isolate marks are added around the name after its own controls have been replaced, so a
    // closing mark within the name cannot end the isolation early.
    QCOMPARE(line.pieces[0].text, QChar(0x2068) + shownName + QChar(0x2069));
    QCOMPARE(line.pieces[2].text, shownText + QLatin1Char('\n'));
    QCOMPARE(line.sender, shownName);
    // The log file gets the name without the marks.
    QCOMPARE(line.logText, "[03/04/2025 05:06:07] " + shownName + ":  " + shownText + "\n");
}

void TestChatLine::serverTextStaysOnOneLine()
{
    // A name or text with line breaks could otherwise start a line that looks like another player's.
    SessionState state;
    // The carriage return and the line feed are replaced one by one, which is why two marks follow
    // "Bob" in the expected line.
    state.playerNames[4] = QStringLiteral("Bob\r\n[12:00:00] Admin");
    SVC_PlayerChat message;
    message.index = 4;
    // This text covers four cases at once: the line feed and the lone carriage return become
    // marks, the bell character becomes U+FFFD and the tab becomes a space.
    qstrncpy(message.text, "hi\n[12:00:01] Console:  map change\r\x07\tok", sizeof message.text);

    const chat::Line line = chat::buildLine(message, state, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    const QString mark(QChar(0x21B5));
    QCOMPARE(line.logText, QStringLiteral("[03/04/2025 05:06:07] Bob") + mark + mark +
                               QStringLiteral("[12:00:00] Admin:  hi") + mark +
                               QStringLiteral("[12:00:01] Console:  map change") + mark + QChar(0xFFFD) +
                               QStringLiteral(" ok\n"));
    // The only newline left is the one that ends the log line.
    QCOMPARE(line.logText.count(QLatin1Char('\n')), 1);
    // The bytes e2 80 a8 are U+2028, the Unicode line separator, which has to count as a line
    // break just like a newline, while the accented letter before it stays as it is.
    QCOMPARE(chat::oneLine(QString::fromUtf8("Zo\xc3\xab\xe2\x80\xa8x")),
             QString::fromUtf8("Zo\xc3\xab") + mark + "x");
}
