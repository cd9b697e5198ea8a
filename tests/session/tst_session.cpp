/*
 * Checks the clock behind getcurtime(), the SteamID formatters, the team catalogue and the file
 * name rule, mostly from tables of inputs and expected results. The clock tests swap the tick
 * source for ScriptedCounter, whose made-up readings reach getcurtime() through
 * vtrclock::setCounterSource(), while WarningLog sits in front of QtTest's message handler and
 * records what the clock reports. Both helpers keep their state in static members, so init() and
 * cleanup() put the log, the message handler and the tick source back around each test. The other
 * tests just compare return values and need no setup of their own.
 */
#include "filenamerule.h"
#include "steamid.h"
#include "teamcatalogue.h"
#include "util.h"

#include <QtTest>

#include <climits>
#include <vector>

namespace {

// A counter that plays back a script of readings, repeating the last one when the script ends.
struct ScriptedCounter
{
    // The hooks are static functions with no context argument, so the script has to live in static
    // members and one script is active at a time.
    static inline std::vector<int64_t> readings;
    static inline size_t next = 0;
    static inline int64_t wallMicros = 0;

    static bool frequency(int64_t* ticksPerSecond)
    {
        *ticksPerSecond = 1000;
        return true;
    }
    static bool noFrequency(int64_t*) { return false; }
    static int64_t read()
    {
        // A script needs at least one reading: with none, size() - 1 wraps around and at() throws.
        const int64_t value = readings.at(next < readings.size() ? next : readings.size() - 1);
        // Goes on counting after the script has run out, so it is the number of reads since
        // install(), not a valid index.
        ++next;
        return value;
    }
    static int64_t wallClock() { return wallMicros; }

    static void install(std::vector<int64_t> script, bool highResolution = true)
    {
        readings = std::move(script);
        // Script and position are in place before the source is handed over, so a reading taken
        // during setCounterSource() already comes from the new script.
        next = 0;
        vtrclock::setCounterSource({highResolution ? frequency : noFrequency, read, wallClock});
    }
};

// Counts warnings and keeps the last one with its context, passing everything on to QtTest so
// that ignoreMessage() still applies.
struct WarningLog
{
    // Holds the handler that was active when init() ran. cleanup() reinstalls it, and handler()
    // forwards to it.
    static inline QtMessageHandler previous = nullptr;
    static inline int count = 0;
    static inline QString lastText;
    static inline QString lastFile;
    static inline QString lastFunction;
    static inline int lastLine = 0;

    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg) {
            ++count;
            lastText = text;
            // Qt leaves file and function null in release builds unless QT_MESSAGELOGCONTEXT is
            // defined; fromUtf8() turns null into an empty string, so the checks on them fail
            // instead of crashing.
            lastFile = QString::fromUtf8(context.file);
            lastFunction = QString::fromUtf8(context.function);
            lastLine = context.line;
        }
        if (previous)
            previous(type, context, text);
    }
};

// A backward step below 2^28 ticks holds the time; from 2^28 on it is counted as it is.
// clockBackwardJump() tests both sides of this limit.
constexpr int64_t kTolerance = int64_t(1) << 28;
// High enough that the largest scripted jump, 2^32 ticks back, still leaves a positive reading.
constexpr int64_t kBase = int64_t(1) << 40;

void expectBackwardsWarning()
{
    // Has to run before the call that warns. The text must match exactly, one call covers one
    // message, and QtTest fails the test if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "Time went backwards.");
}

} // namespace

// QtTest finds the tests through the meta-object: private slots run in order of declaration, a
// slot ending in _data supplies the rows for its namesake, and init() and cleanup() run around
// each row, not just around each function.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clockRepeatedReadingHolds();
    void clockStepBackHoldsThenCountsFromNewReading();
    void clockBackwardJump_data();
    void clockBackwardJump();
    void clockWithoutCounterUsesWallClock();
    void clockRealCounterNeverDecreases();

    void steamIdForms_data();
    void steamIdForms();

    void catalogueTeams_data();
    void catalogueTeams();
    void catalogueClasses();
    void catalogueSelection_data();
    void catalogueSelection();
    void catalogueOutOfRange();

    void fileNameRule_data();
    void fileNameRule();
};

void TestSession::init()
{
    // The file, function and line of the last warning are not cleared here, so they mean something
    // only after a check that count has gone up.
    WarningLog::count = 0;
    WarningLog::lastText.clear();
    WarningLog::previous = qInstallMessageHandler(WarningLog::handler);
}

void TestSession::cleanup()
{
    qInstallMessageHandler(WarningLog::previous);
    // Without this the script would stay installed for the next test, and
    // clockRealCounterNeverDecreases() relies on the real source.
    vtrclock::setCounterSource(vtrclock::defaultCounterSource());
}

void TestSession::clockRepeatedReadingHolds()
{
    // The first reading is the zero point and the second gives the time: 500 ticks at 1000 per
    // second make 0.5. The third equals the second, and a counter that has not moved is treated
    // like one that went back.
    ScriptedCounter::install({kBase, kBase + 500, kBase + 500});
    QCOMPARE(getcurtime(), 0.5);
    QCOMPARE(WarningLog::count, 0);

    expectBackwardsWarning();
    QCOMPARE(getcurtime(), 0.5);
    QCOMPARE(WarningLog::count, 1);
    // The warning must say where it comes from, in release builds too.
    QVERIFY2(WarningLog::lastFile.endsWith(QLatin1String("util.cpp")), qPrintable(WarningLog::lastFile));
    // Besides the file, the function name has to be there, which shows that the warning carries
    // its full context.
    QVERIFY2(WarningLog::lastFunction.contains(QLatin1String("getcurtime")),
             qPrintable(WarningLog::lastFunction));
    QVERIFY(WarningLog::lastLine > 0);
}

void TestSession::clockStepBackHoldsThenCountsFromNewReading()
{
    // In ticks above the base: 5000 gives 5.0, 4000 is a step back and holds 5.0, 4500 adds 500
    // for 5.5, and 6000 adds 1500 for 7.0. Counting from the old high of 5000 would give 5.0 and
    // 6.0 for the last two.
    ScriptedCounter::install({kBase, kBase + 5000, kBase + 4000, kBase + 4500, kBase + 6000});
    QCOMPARE(getcurtime(), 5.0);

    expectBackwardsWarning();
    QCOMPARE(getcurtime(), 5.0);
    // Measured from the lower reading, not from the one before the step back.
    QCOMPARE(getcurtime(), 5.5);
    QCOMPARE(getcurtime(), 7.0);
    QCOMPARE(WarningLog::count, 1);
}

void TestSession::clockBackwardJump_data()
{
    QTest::addColumn<int64_t>("back");
    QTest::addColumn<bool>("holds");

    // The rows sit on both sides of the limit, so an off-by-one in the comparison shows up in the
    // first or the second.
    QTest::newRow("just under 2^28 ticks holds") << kTolerance - 1 << true;
    QTest::newRow("2^28 ticks counts") << kTolerance << false;
    QTest::newRow("2^32 ticks counts") << (int64_t(1) << 32) << false;
}

void TestSession::clockBackwardJump()
{
    QFETCH(int64_t, back);
    QFETCH(bool, holds);

    const int64_t top = kBase + 1000;
    ScriptedCounter::install({kBase, top, top - back, top - back + 500});
    QCOMPARE(getcurtime(), 1.0);

    if (holds)
        expectBackwardsWarning();
    const double afterJump = getcurtime();
    // A jump that counts takes the time below zero: 2^28 ticks is 268435.456 s, so 1.0 becomes
    // -268434.456. No warning is expected in that case.
    const double expected = holds ? 1.0 : 1.0 - double(back) / 1000.0;
    QCOMPARE(afterJump, expected);
    QCOMPARE(WarningLog::count, holds ? 1 : 0);
    // Either way the next step counts from the reading after the jump.
    QCOMPARE(getcurtime(), expected + 0.5);
}

void TestSession::clockWithoutCounterUsesWallClock()
{
    ScriptedCounter::wallMicros = 1700000000123456;
    // Reporting no frequency makes the clock fall back to wallClock(). The single reading is there
    // just to keep the script from being empty.
    ScriptedCounter::install({0}, false);
    const double first = getcurtime();
    // QCOMPARE on doubles allows a relative error of 1e-12, about 1.7 ms at this size, which would
    // hide a loss of microseconds. Doubles near 1.7e9 are about 2.4e-7 apart, so 1e-6 is as tight
    // as is practical.
    QVERIFY2(qAbs(first - 1700000000.123456) < 1e-6, qPrintable(QString::number(first, 'f', 6)));

    ScriptedCounter::wallMicros += 2500000;
    const double second = getcurtime();
    QVERIFY2(qAbs(second - 1700000002.623456) < 1e-6, qPrintable(QString::number(second, 'f', 6)));
    QCOMPARE(ScriptedCounter::next, size_t(0)); // the counter is never read
}

void TestSession::clockRealCounterNeverDecreases()
{
    // Starts the timeline again, so the first value has to lie within a second of zero.
    vtrclock::resetClock();
    double previous = getcurtime();
    QVERIFY(previous >= 0.0 && previous < 1.0);
    for (int i = 0; i < 10000; ++i) {
        const double now = getcurtime();
        // Equal values pass, since two calls in quick succession may read the same tick.
        QVERIFY(now >= previous);
        previous = now;
    }
}

void TestSession::steamIdForms_data()
{
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("steam3");
    QTest::addColumn<QString>("steam2");

    // Puts the universe in bits 56 to 63, type 1 in bits 52 to 55, the instance in bits 32 to 51
    // and the account below. The parameters are quint64 so that the shifts happen in 64 bits.
    // individual(1, 7) is 0x0110000000000007.
    const auto individual = [](quint64 universe, quint64 account, quint64 instance = 0) {
        return (universe << 56) | (quint64(1) << 52) | (instance << 32) | account;
    };
    // The STEAM_ form splits the account into its lowest bit and the rest: 7 is 2 * 3 + 1 and
    // gives 1:3, while 8 gives 0:4.
    QTest::newRow("odd account") << individual(1, 7) << "[U:1:7]"
                                 << "STEAM_0:1:3";
    QTest::newRow("even account") << individual(1, 8) << "[U:1:8]"
                                  << "STEAM_0:0:4";
    // Real individual ids carry instance 1 in bits 32..51; only the low 32 bits are the account.
    QTest::newRow("desktop instance") << Q_UINT64_C(76561197960265735) << "[U:1:7]"
                                      << "STEAM_0:1:3";
    // The bracket form shows the universe, the STEAM_ form keeps 0 whatever the universe is.
    QTest::newRow("universe 2 keeps STEAM_0") << individual(2, 7, 1) << "[U:2:7]"
                                              << "STEAM_0:1:3";
    // The account has to be handled as unsigned: 4294967295 does not fit a signed 32-bit integer.
    QTest::newRow("largest account") << individual(1, 0xFFFFFFFFu) << "[U:1:4294967295]"
                                     << "STEAM_0:1:2147483647";
    QTest::newRow("zero") << quint64(0) << "INVALID"
                          << "INVALID";
    QTest::newRow("bot") << ((quint64(1) << 56) | (quint64(4) << 52) | 3) << "BOT"
                         << "BOT";
    // This id has type 3 and account 12345. Types without a text form of their own are printed as
    // the plain 64-bit number by both functions.
    QTest::newRow("type 3 is decimal") << Q_UINT64_C(85568392920051769) << "85568392920051769"
                                       << "85568392920051769";
    QTest::newRow("type 0 is decimal") << Q_UINT64_C(72057594037927941) << "72057594037927941"
                                       << "72057594037927941";
    // Above 2^63: must print unsigned.
    QTest::newRow("top bit set") << Q_UINT64_C(18388197278553735169) << "18388197278553735169"
                                 << "18388197278553735169";
}

void TestSession::steamIdForms()
{
    QFETCH(quint64, id);
    QFETCH(QString, steam3);
    QFETCH(QString, steam2);

    QCOMPARE(formatSteamId3(id), steam3);
    QCOMPARE(formatSteamId2(id), steam2);
}

void TestSession::catalogueTeams_data()
{
    QTest::addColumn<bool>("tf2");
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("color");

    const QColor grey(205, 205, 205), blue(154, 205, 255), red(255, 61, 61);
    // The two sets swap teams 2 and 3: Blue and Red by default, Red and Blue in tf. The number in
    // the default names is one below the index, so team 4 reads Unknown3.
    QTest::newRow("default 0") << false << 0 << "Unassigned"
                               << "nocolor" << grey;
    QTest::newRow("default 1") << false << 1 << "Spectator"
                               << "nocolor" << grey;
    QTest::newRow("default 2") << false << 2 << "Blue"
                               << "blue" << blue;
    QTest::newRow("default 3") << false << 3 << "Red"
                               << "red" << red;
    QTest::newRow("default 4") << false << 4 << "Unknown3"
                               << "nocolor" << grey;
    QTest::newRow("default 5") << false << 5 << "Unknown4"
                               << "nocolor" << grey;
    QTest::newRow("tf 0") << true << 0 << "Unassigned"
                          << "nocolor" << grey;
    QTest::newRow("tf 1") << true << 1 << "Spectator"
                          << "nocolor" << grey;
    QTest::newRow("tf 2") << true << 2 << "Red"
                          << "red" << red;
    QTest::newRow("tf 3") << true << 3 << "Blue"
                          << "blue" << blue;
    QTest::newRow("tf 4") << true << 4 << "Unknown"
                          << "nocolor" << grey;
    QTest::newRow("tf 5") << true << 5 << "Unknown"
                          << "nocolor" << grey;
}

void TestSession::catalogueTeams()
{
    QFETCH(bool, tf2);
    QFETCH(int, team);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QColor, color);

    const TeamCatalogue& set = tf2 ? TeamCatalogue::teamFortress2() : TeamCatalogue::defaultSet();
    QCOMPARE(set.teamName(team), name);
    QCOMPARE(set.displayTeamName(team), name); // no translator installed
    QCOMPARE(set.teamIconColor(team), icon);
    QCOMPARE(set.teamColor(team), color);
    QCOMPARE(set.teamColor(team).alpha(), 255);
}

void TestSession::catalogueClasses()
{
    const QStringList tf2{"Unknown", "Scout", "Sniper", "Soldier",  "Demoman", "Medic",
                          "Heavy",   "Pyro",  "Spy",    "Engineer", "Civilian"};
    // Checked first because the loop indexes the list up to kClassCount.
    QCOMPARE(tf2.size(), TeamCatalogue::kClassCount);
    for (int c = 0; c < TeamCatalogue::kClassCount; ++c) {
        QCOMPARE(TeamCatalogue::teamFortress2().className(c), tf2.at(c));
        QCOMPARE(TeamCatalogue::defaultSet().className(c), QStringLiteral("Unknown%1").arg(c));
    }
}

void TestSession::catalogueSelection_data()
{
    QTest::addColumn<QString>("gameDir");
    QTest::addColumn<bool>("tf2");

    QTest::newRow("tf") << "tf" << true;
    QTest::newRow("tfc") << "tfc" << false;
    QTest::newRow("trailing space") << "tf " << false;
    QTest::newRow("upper case") << "TF" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other game") << "cstrike" << false;
}

void TestSession::catalogueSelection()
{
    QFETCH(QString, gameDir);
    QFETCH(bool, tf2);

    const TeamCatalogue* expected = tf2 ? &TeamCatalogue::teamFortress2() : &TeamCatalogue::defaultSet();
    // Compares addresses, not contents: forGameDir() has to return one of the two shared sets, not
    // a copy. The match is exact, so neither "TF" nor "tf " selects the tf set.
    QCOMPARE(&TeamCatalogue::forGameDir(gameDir), expected);
    // Kept in a variable so that the bytes outlive the pointer passed to the second overload.
    const QByteArray raw = gameDir.toLatin1();
    QCOMPARE(&TeamCatalogue::forGameDir(raw.constData()), expected);
}

void TestSession::catalogueOutOfRange()
{
    // The cast selects the const char* overload; a null directory name gives the default set.
    QCOMPARE(&TeamCatalogue::forGameDir(static_cast<const char*>(nullptr)), &TeamCatalogue::defaultSet());
    for (const TeamCatalogue* set : {&TeamCatalogue::defaultSet(), &TeamCatalogue::teamFortress2()}) {
        // Covers one below the range, the first index past it and the extremes of int, where
        // arithmetic on the index before the range check could overflow.
        for (int team : {-1, TeamCatalogue::kTeamCount, 255, INT_MIN, INT_MAX}) {
            QVERIFY(set->teamName(team).isEmpty());
            QVERIFY(set->displayTeamName(team).isEmpty());
            QVERIFY(set->teamIconColor(team).isEmpty());
            QVERIFY(!set->teamColor(team).isValid());
        }
        for (int classId : {-1, TeamCatalogue::kClassCount, INT_MIN, INT_MAX}) {
            QVERIFY(set->className(classId).isEmpty());
            QVERIFY(set->displayClassName(classId).isEmpty());
        }
    }
}

void TestSession::fileNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("part");
    QTest::newRow("map") << QStringLiteral("cp_saltworks") << true << QStringLiteral("cp_saltworks");
    // The two functions answer separate questions: a single inner dot is fine in a plain name, yet
    // toNamePart() still replaces it.
    QTest::newRow("dotted") << QStringLiteral("de_dust2.v3") << true << QStringLiteral("de_dust2_v3");
    QTest::newRow("parent") << QStringLiteral("../../x") << false << QStringLiteral("______x");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false << QStringLiteral("_etc_passwd");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false << QStringLiteral("a_b");
    QTest::newRow("hidden") << QStringLiteral(".hidden") << false << QStringLiteral("_hidden");
    QTest::newRow("double dot inside") << QStringLiteral("a..b") << false << QStringLiteral("a__b");
    // One underscore per character, not per byte: the three characters take nine bytes in UTF-8.
    QTest::newRow("non-Latin") << QStringLiteral("\u30de\u30c3\u30d7") << false << QStringLiteral("___");
    // The part is never left empty, and in the next row it is cut to 40 characters.
    QTest::newRow("empty") << QString() << false << QStringLiteral("_");
    QTest::newRow("too long") << QString(65, QLatin1Char('m')) << false << QString(40, QLatin1Char('m'));
}

void TestSession::fileNameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QFETCH(QString, part);
    QCOMPARE(FileNameRule::isPlainName(name), plain);
    QCOMPARE(FileNameRule::toNamePart(name), part);
}

// A QCoreApplication is enough here, since QColor is a plain value that needs no GUI application.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
