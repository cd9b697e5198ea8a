/*
 * Checks how session::playerAtText turns a line of text and a zero-based column into a player
 * slot, or -1 where the column names nobody. The players are put once into one shared state before
 * any data row runs, and the rows only read it, so their order does not matter.
 */
#include "playerattext.h"
#include "sessionstate.h"

#include <QtTest>

#include <cstring>

// Which player a point of a line of text names.
class TestPlayerAtText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void found_data();
    void found();
};

namespace {

SessionState g_state;

void put(int slot, const QString& name, const char* id3, const char* id)
{
    g_state.players[slot].inUse = true;
    g_state.playerNames[slot] = name;
    std::strcpy(g_state.players[slot].steamId3Text, id3);
    std::strcpy(g_state.players[slot].steamIdText, id);
}

} // namespace

// Slot 1's name is the start of slot 2's, so a column inside "Bobby" can match both. Slot 4 keeps
// its name and ids but loses inUse, which has to come after put() because put() sets it.
void TestPlayerAtText::initTestCase()
{
    put(1, QStringLiteral("Bob"), "[U:1:10]", "STEAM_0:0:5");
    put(2, QStringLiteral("Bobby"), "[U:1:12]", "STEAM_0:0:6");
    put(3, QStringLiteral("two\nlines"), "[U:1:14]", "STEAM_0:0:7");
    put(4, QStringLiteral("Gone"), "[U:1:16]", "STEAM_0:0:8");
    g_state.players[4].inUse = false;
}

void TestPlayerAtText::found_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("slot");
    const QString chat = QStringLiteral("*DEAD* Bob:  hello Bobby");
    QTest::newRow("first letter of a name") << chat << 7 << 1;
    QTest::newRow("last letter of a name") << chat << 9 << 1;
    QTest::newRow("right after the name") << chat << 10 << -1;
    // Column 21 is the third letter of "Bobby", which "Bob" covers too; the longer match must win.
    QTest::newRow("the longer name around the shorter") << chat << 21 << 2;
    QTest::newRow("the longer name's own tail") << chat << 23 << 2;
    QTest::newRow("marker") << chat << 2 << -1;
    // The quoted name belongs to nobody here, so only the id around column 10 can give slot 3.
    QTest::newRow("status answer, bracket SteamID")
        << QStringLiteral("# 3 \"x\" [U:1:14] 05:00 40 0 active") << 10 << 3;
    QTest::newRow("old SteamID form") << QStringLiteral("banned STEAM_0:0:6 for 5 min") << 12 << 2;
    // The stored name has a newline where this line has U+21B5. Column 4 is the "l" just after
    // that sign, so the match has to run across it.
    QTest::newRow("a name as the view shows its line break")
        << QStringLiteral("two\u21B5lines:  hi") << 4 << 3;
    QTest::newRow("a player who left") << QStringLiteral("Gone:  bye") << 1 << -1;
    QTest::newRow("column past the end") << chat << 99 << -1;
    QTest::newRow("column before the start") << chat << -1 << -1;
}

void TestPlayerAtText::found()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(int, slot);
    QCOMPARE(session::playerAtText(line, column, g_state), slot);
}

QTEST_GUILESS_MAIN(TestPlayerAtText)
#include "tst_playerattext.moc"
