/*
 * Tests SessionState and Player by writing their fields and calling their methods directly, with
 * no server message in between. The tests fill a model, call reset(), add samples or ask for a
 * frame, then compare the fields left behind. Time comes from FakeClock, shared static state that
 * init() installs; some frame tests set it, others pass the current time to AddFrame themselves.
 * main() creates the application object, which QPixmap needs, and runs this class before
 * runSessionUpdateTests().
 */
#include "tst_sessionstate_support.h"

#include "cwavout.h"
#include "sessionstate.h"
#include "teamcatalogue.h"
#include "testsoundsystem.h"

#include <QGuiApplication>
#include <QPointer>
#include <QtTest>

#include <cstring>

Q_DECLARE_METATYPE(playerframe_s)

namespace {

// The third argument is the velocity, not y: frame(10.5, 100.0f, 10.0f) is x 100 with vx 10 and y
// 0.
playerframe_s frame(double time, float x, float vx = 0.0f, float y = 0.0f)
{
    playerframe_s f;
    f.time = time;
    f.x = x;
    f.y = y;
    f.vx = vx;
    return f;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for its namesake. init() runs again before each row.
class TestSessionState : public QObject
{
    Q_OBJECT

private slots:
    void init() { FakeClock::install(); }
    void cleanupTestCase() { FakeClock::restore(); }

    void resetEmptiesTheModelAndKeepsWhatOutlivesALogin();
    void resetReplacesOutputsAndKeepsOnlyTalkingOnes();
    void monitorMakesAnOutputOnlyForASlotThatTalks();
    void shortNames_data();
    void shortNames();
    void pingAveragesTheLastTenAndSurvivesReset();
    void oneOldSampleStaysUntilASecondArrives();
    void historyStaysShortAndKeepsItsStorage();
    void gameTimeStartingAgainDropsTheOldTimeline();
    void frameForTime_data();
    void frameForTime();
    void frameForTimeWarnsOnAListWithoutBracketingPair();
};

// The second reset() is the one under test; the part before it gives the fields values that differ
// from the cleared state. A field added to the model needs such a value too, or its check proves
// nothing.
void TestSessionState::resetEmptiesTheModelAndKeepsWhatOutlivesALogin()
{
    SessionState s;
    s.reset();
    Player& p = s.players[9];
    p.index = 9;
    p.inUse = p.alive = p.isSpectator = p.gagged = true;
    std::strcpy(p.name, "Alice");
    std::strcpy(p.steamId3Text, "[U:1:7]");
    std::strcpy(p.ipAddress, "1.2.3.4");
    p.steamId = 7;
    // With the same positive value in all eight, one field that reset() forgets leaves the sum
    // checked below at 3 instead of 0.
    p.frags = p.deaths = p.team = p.playerClass = p.credits = p.timeOnServer = p.health = p.maxHealth = 3;
    for (int i = 0; i < 8; ++i)
        p.AddFrame(frame(1.0 + i * 0.01, 1.0f), 1.0);
    const size_t capacity = p.frames.capacity();
    s.playerAvatars[9] = std::make_unique<QPixmap>(4, 4);
    s.admins[4].inUse = s.admins[4].flag = true;
    std::strcpy(s.admins[4].name, "admin");
    std::strcpy(s.admins[4].status, "here");
    std::strcpy(s.gameDir, "tf");
    // Called once gameDir is filled, to move tables off the default set; otherwise the later
    // comparison with defaultSet() would prove nothing.
    s.selectGameTables();
    std::strcpy(s.mapName, "ctf_2fort");
    s.statsLookupStarted = s.statsLookupDone = s.hasStats = true;
    s.statsAddress = QStringLiteral("stats.example/x");
    s.maxPlayers = s.timeLimit = s.timeLeft = s.fragLimit = s.fragsLeft = s.teamScoreLimit = s.maxRounds = 5;
    s.friendlyFire = s.acceptsBanReason = true;
    s.serverPort = 27016;
    s.hostname = QStringLiteral("Host");
    s.addPingSample(0.02);
    s.syncServerTime = 77.0;
    s.syncLocalTime = 5.0;

    s.reset();

    QCOMPARE(p.index, 9);
    QVERIFY(!p.inUse && !p.alive && !p.isSpectator && !p.gagged);
    QCOMPARE(p.name[0], '\0');
    QCOMPARE(p.steamId3Text[0], '\0');
    QCOMPARE(p.ipAddress[0], '\0');
    QCOMPARE(p.steamId, quint64(0));
    QCOMPARE(
        p.frags + p.deaths + p.team + p.playerClass + p.credits + p.timeOnServer + p.health + p.maxHealth, 0);
    QVERIFY(p.frames.empty());
    QCOMPARE(p.frames.capacity(), capacity);
    QCOMPARE(p.oldestFrameTime, 0.0);
    QCOMPARE(p.newestFrameTime, 0.0);
    QVERIFY(!s.playerAvatars[9]);

    QVERIFY(!s.admins[4].inUse && !s.admins[4].flag);
    QCOMPARE(s.admins[4].name[0], '\0');
    QCOMPARE(s.admins[4].status[0], '\0');
    QCOMPARE(s.admins[7].index, 7); // never used, still numbered

    QCOMPARE(s.tables, &TeamCatalogue::defaultSet());
    QVERIFY(!s.statsLookupStarted && !s.statsLookupDone && !s.hasStats);
    QVERIFY(s.statsAddress.isEmpty());
    QCOMPARE(s.gameDir[0], '\0');
    QCOMPARE(s.mapName[0], '\0');
    QCOMPARE(s.maxPlayers + s.timeLimit + s.timeLeft + s.fragLimit + s.fragsLeft + s.teamScoreLimit +
                 s.maxRounds,
             0);
    QVERIFY(!s.friendlyFire && !s.acceptsBanReason);
    QCOMPARE(s.serverPort, 0);
    // A zero local time marks the clock as not anchored, so the next map update sets both halves
    // again, whatever syncServerTime still holds.
    QCOMPARE(s.syncLocalTime, 0.0);
    QCOMPARE(s.averagePing, 0.0);

    QCOMPARE(s.hostname, QStringLiteral("Host"));
    QCOMPARE(s.pingSampleCount, 1);
    QCOMPARE(s.syncServerTime, 77.0);
}

// In the default variant reset() gives each slot a new output. An idle old output is destroyed at
// once, while a playing one moves to retiredWavOuts and goes with a later reset() that finds it
// silent.
void TestSessionState::resetReplacesOutputsAndKeepsOnlyTalkingOnes()
{
    // Declared before the session so that it is destroyed after it, as the session holds a pointer
    // to it.
    TestSoundSystem sound;
    SessionState s;
    s.setSoundDeviceFactory(&sound);
    s.reset();
    for (int i = 0; i < SessionState::MAX_PLAYERS; ++i) {
        QVERIFY(s.playerWavOuts[i]);
        QCOMPARE(s.playerWavOuts[i]->player(), i);
    }

    // QPointer turns null when its object is destroyed, so the test can ask whether an output is
    // gone without touching freed memory.
    QPointer<CWavOut> silent = s.playerWavOuts[0].get();
    QPointer<CWavOut> talking = s.playerWavOuts[3].get();
    const QByteArray voice(4000, '\x11');
    talking->append(voice.constData(), voice.size());
    QVERIFY(talking->start());

    s.reset();
    QVERIFY(s.playerWavOuts[0] && s.playerWavOuts[0].get() != silent.data());
    QCOMPARE(s.playerWavOuts[3]->player(), 3);
    QVERIFY(!silent); // a bare object, gone at once
    QVERIFY(talking); // its device may still call back
    QCOMPARE(s.retiredWavOuts.size(), size_t(1));
    QCOMPARE(s.retiredWavOuts.front().get(), talking.data());

    // Completing the buffers ends playback but does not free the output: it is still dereferenced
    // on the next line.
    QVERIFY(sound.completeAll() > 0);
    QVERIFY(!talking->isPlaying());
    s.reset();
    QVERIFY(!talking);
    QVERIFY(s.retiredWavOuts.empty());
}

// In the Monitor variant reset() leaves the slots empty and wavOutFor() creates an output on first
// request. A second request returns the same object, and an index outside the table gives null.
void TestSessionState::monitorMakesAnOutputOnlyForASlotThatTalks()
{
    TestSoundSystem sound;
    SessionState s(SessionState::Variant::Monitor);
    s.setSoundDeviceFactory(&sound);
    s.reset();
    for (const auto& output : s.playerWavOuts)
        QVERIFY(!output);
    QVERIFY(!s.wavOutFor(-1) && !s.wavOutFor(SessionState::MAX_PLAYERS));

    CWavOut* talking = s.wavOutFor(7);
    QVERIFY(talking);
    QCOMPARE(talking->player(), 7);
    QCOMPARE(s.wavOutFor(7), talking);
    const QByteArray voice(4000, '\x11');
    talking->append(voice.constData(), voice.size());
    QVERIFY(talking->start());

    // A new login: the playing output is kept until it falls silent, and no slot has one again.
    QPointer<CWavOut> retired = talking;
    s.reset();
    QVERIFY(!s.playerWavOuts[7]);
    QVERIFY(retired);
    QCOMPARE(s.retiredWavOuts.size(), size_t(1));
}

void TestSessionState::shortNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("15 kept") << QStringLiteral("abcdefghijklmno") << QStringLiteral("abcdefghijklmno");
    // One unit over the limit: 12 units are kept and three dots bring the result back to 15.
    QTest::newRow("16 cut") << QStringLiteral("abcdefghijklmnop") << QStringLiteral("abcdefghijkl...");
    // Counted in UTF-16 units, not bytes: 3 + 6 characters outside the BMP are 15 units in 27 bytes.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("15 units") << QStringLiteral("abc") + smile.repeated(6)
                              << QStringLiteral("abc") + smile.repeated(6);
    // 4 + 6 * 2 = 16 units, so 12 are kept: four letters and four whole surrogate pairs.
    QTest::newRow("16 units") << QStringLiteral("abcd") + smile.repeated(6)
                              << QStringLiteral("abcd") + smile.repeated(4) + QStringLiteral("...");
}

void TestSessionState::shortNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(SessionState::shortName(name), shown);
    QVERIFY(SessionState::shortName(name).size() <= 15);
}

// The eleventh sample pushes out the first, so index 0 holds 2 ms and the mean of 2 to 11 ms is 65
// / 10 = 6.5 ms. After the reset, 12 ms pushes out 2 ms, and 75 / 10 = 7.5 ms.
void TestSessionState::pingAveragesTheLastTenAndSurvivesReset()
{
    SessionState s;
    for (int ms = 1; ms <= 11; ++ms)
        s.addPingSample(ms / 1000.0);
    QCOMPARE(s.pingSampleCount, 10);
    QCOMPARE(s.pingSamples[0], 0.002);
    QVERIFY(qFuzzyCompare(s.averagePing, 0.0065));

    s.reset();
    QCOMPARE(s.averagePing, 0.0);
    s.addPingSample(0.012); // averaged with the nine kept from before the reset
    QVERIFY(qFuzzyCompare(s.averagePing, 0.0075));
}

// This AddFrame takes no current time; age is judged against the session's estimate,
// syncServerTime plus the local time passed since syncLocalTime. Old samples go before the new one
// is appended, and one is left even when all are old.
void TestSessionState::oneOldSampleStaysUntilASecondArrives()
{
    SessionState s;
    s.reset();
    Player& p = s.players[1];
    FakeClock::set(10.0);
    s.syncLocalTime = 10.0;
    s.syncServerTime = 100.0;

    p.AddFrame(99.0, 1, 2, 3, 4);
    FakeClock::set(10.5); // estimate 100.5: the sample at 99 is old, but it is the only one
    p.AddFrame(100.5, 5, 6, 7, 8);
    QCOMPARE(p.frames.size(), size_t(2));
    QCOMPARE(p.oldestFrameTime, 99.0);

    FakeClock::set(10.55);
    p.AddFrame(100.55, 9, 9, 9, 9);
    QCOMPARE(p.frames.size(), size_t(2));
    QCOMPARE(p.frames.front().time, 100.5);
    QCOMPARE(p.oldestFrameTime, 100.5);
    QCOMPARE(p.newestFrameTime, 100.55);
    QCOMPARE(p.GetLastFrame().x, 9.0f);

    // Long after both samples: one of them still stays, the newest.
    FakeClock::set(20.0);
    p.RemoveOldFrames();
    QCOMPARE(p.frames.size(), size_t(1));
    QCOMPARE(p.oldestFrameTime, 100.55);
}

// Samples 0.05 s apart in a 0.25 s window make about five earlier ones plus the new one. Capacity
// would grow past 8 if samples were appended without the expired ones being removed.
void TestSessionState::historyStaysShortAndKeepsItsStorage()
{
    Player p;
    for (int i = 0; i < 1000; ++i) {
        const double t = 50.0 + i * 0.05;
        p.AddFrame(frame(t, float(i)), t);
    }
    QVERIFY(p.frames.size() >= 4 && p.frames.size() <= 6);
    QVERIFY(p.frames.front().time >= p.newestFrameTime - 0.25);
    QVERIFY(p.frames.capacity() <= 8);
}

void TestSessionState::gameTimeStartingAgainDropsTheOldTimeline()
{
    Player p;
    for (int i = 0; i < 20; ++i)
        p.AddFrame(frame(1000.0 + i * 0.05, 100.0f), 1000.0 + i * 0.05);

    // A new map: game time restarts near zero and the clock is anchored to it.
    p.AddFrame(frame(5.0, -300.0f), 5.0);
    // Samples from around 1000 would break the ascending order of times, so they all go. Asking
    // for 4.9 then gives the new -300, not the old 100.
    QCOMPARE(p.frames.size(), size_t(1));
    QCOMPARE(p.oldestFrameTime, 5.0);
    QCOMPARE(p.GetFrameForTime(4.9).x, -300.0f);

    p.AddFrame(frame(5.05, -290.0f), 5.05);
    QCOMPARE(p.frames.size(), size_t(2));
}

void TestSessionState::frameForTime_data()
{
    QTest::addColumn<QVector<playerframe_s>>("samples");
    QTest::addColumn<double>("t");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("vx");
    QTest::addColumn<double>("time");

    // 100 units in 0.5 s is 200 units/s, slow enough to interpolate; halfway gives x 50 and vx 5.
    const QVector<playerframe_s> walk{frame(10.0, 0.0f, 0.0f), frame(10.5, 100.0f, 10.0f)};
    QTest::newRow("between two") << walk << 10.25 << 50.0f << 5.0f << 10.25;
    // 500 units in 0.125 s is 4000 units/s: a teleport, never a slide.
    const QVector<playerframe_s> jump{frame(20.0, 0.0f, 1.0f), frame(20.125, 500.0f, 2.0f)};
    // A teleport returns the nearer sample whole, with its own velocity and time; the exact
    // midpoint goes to the later one.
    QTest::newRow("teleport at 25%") << jump << 20.03125 << 0.0f << 1.0f << 20.0;
    QTest::newRow("teleport at 50%") << jump << 20.0625 << 500.0f << 2.0f << 20.125;
    const QVector<playerframe_s> run{frame(30.0, 0.0f, 200.0f)};
    QTest::newRow("extrapolated 0.05 s") << run << 30.05 << 10.0f << 200.0f << 30.05;
    // The position stops after 0.1 s, at 200 * 0.1 = 20 units, yet the returned time is the one
    // asked for.
    QTest::newRow("extrapolated at most 0.1 s") << run << 30.3 << 20.0f << 200.0f << 30.3;
    const QVector<playerframe_s> late{frame(40.0, 7.0f), frame(40.1, 8.0f)};
    QTest::newRow("before the oldest") << late << 39.0 << 7.0f << 0.0f << 40.0;
    QTest::newRow("no samples") << QVector<playerframe_s>() << 5.0 << 0.0f << 0.0f << 0.0;
}

void TestSessionState::frameForTime()
{
    QFETCH(QVector<playerframe_s>, samples);
    QFETCH(double, t);
    QFETCH(float, x);
    QFETCH(float, vx);
    QFETCH(double, time);
    Player p;
    // The sample's own time serves as the current time. In the first row 10.0 is 0.5 s old when
    // 10.5 arrives, and stays because it is the lone sample.
    for (const playerframe_s& f : samples)
        p.AddFrame(f, f.time);
    const playerframe_s got = p.GetFrameForTime(t);
    QCOMPARE(got.x, x);
    QCOMPARE(got.vx, vx);
    QCOMPARE(got.time, time);
    QCOMPARE(got.y, 0.0f);
}

void TestSessionState::frameForTimeWarnsOnAListWithoutBracketingPair()
{
    Player p;
    p.frames = {frame(10.0, 1.0f), frame(11.0, 2.0f)};
    // With these bounds 7.0 counts as inside the history, yet the first sample is already later,
    // so the search stops at index 0 with no sample before it.
    p.oldestFrameTime = 5.0; // out of step with the samples
    p.newestFrameTime = 12.0;
    QTest::ignoreMessage(QtWarningMsg, "Unexpected value of i got 0 in list size 2.");
    const playerframe_s got = p.GetFrameForTime(7.0);
    QCOMPARE(got.time, 0.0);
    QCOMPARE(got.x, 0.0f);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // qExec() returns the number of failed tests, so or-ing the two results stays nonzero when
    // either class failed.
    int status = 0;
    {
        TestSessionState model;
        status |= QTest::qExec(&model, argc, argv);
    }
    status |= runSessionUpdateTests(argc, argv);
    return status;
}

#include "tst_sessionstate.moc"
