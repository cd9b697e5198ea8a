/*
 * Checks how GlobalSettings loads its values on construction and writes them back on destruction.
 * Each test gets its own isolated store, puts raw text into it or leaves it empty, then constructs
 * a record and compares its fields. The table-driven tests cover odd stored text: booleans in
 * several spellings, and numbers outside their range or not numbers at all.
 */
#include "globalsettings.h"
#include "isolatedsettings.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

class TestGlobalSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_settings = std::make_unique<IsolatedSettings>(); }
    void cleanup() { m_settings.reset(); }

    void emptyStoreGivesDefaults();
    void writtenAtDestructionBooleansAsZeroOrOne();
    void storedBooleansRead_data();
    void storedBooleansRead();
    void voiceVolumeClamped_data();
    void voiceVolumeClamped();
    void rewindMinutesBounded_data();
    void rewindMinutesBounded();

private:
    // Must name the same organization and application as GlobalSettings uses, or the tests would
    // read and write a different store.
    static QSettings store() { return QSettings("Vantor", "Zodizi Rovav"); }
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestGlobalSettings::emptyStoreGivesDefaults()
{
    GlobalSettings g;
    QCOMPARE(g.chatTimestamps, false);
    QCOMPARE(g.chatTFC, true);
    QCOMPARE(g.chatHL2, false);
    QCOMPARE(g.voiceVolume, 100);
    QCOMPARE(g.muteVoice, false);
    QCOMPARE(g.chatLog, false);
    QCOMPARE(g.chatLogPath, QString());
    QCOMPARE(g.adminChatTimestamps, false);
    QCOMPARE(g.adminChatFlashWindow, true);
    QCOMPARE(g.adminChatTFC, false);
    QCOMPARE(g.adminChatHL2, false);
    QCOMPARE(g.adminChatLog, false);
    QCOMPARE(g.adminChatLogPath, QString());
    QCOMPARE(g.showTeamIcon, true);
    QCOMPARE(g.showClassIcon, false);
    QCOMPARE(g.showTeamColor, false);
    QCOMPARE(g.showPlayerTooltips, true);
    QCOMPARE(g.chatLineLimit, 5000);
    QCOMPARE(g.avatarLookups, GlobalSettings::Consent::NotAsked);
    // Reading alone writes nothing.
    QVERIFY(store().childGroups().isEmpty());
}

void TestGlobalSettings::writtenAtDestructionBooleansAsZeroOrOne()
{
    {
        GlobalSettings g;
        g.chatTimestamps = true;
        g.chatTFC = false;
        g.voiceVolume = 150;
        g.chatLogPath = "logs/chat.txt";
        g.adminChatFlashWindow = false;
        g.adminChatLog = true;
        g.showClassIcon = true;
        g.showPlayerTooltips = false;
        g.avatarLookups = GlobalSettings::Consent::Refused;
        // Not in the store before the record is destroyed.
        QVERIFY(!store().contains("settings/chatTimestamps"));
    }
    QSettings s = store();
    s.beginGroup("settings");
    // Every setting is written, not just the changed ones, so a new setting changes this count.
    QCOMPARE(s.childKeys().size(), 22);
    // Refused is stored as 0, which must stay distinct from a missing key: that one reads as
    // NotAsked.
    QCOMPARE(s.value("avatarLookups").toString(), QString("0"));
    QCOMPARE(s.value("chatTimestamps").toString(), QString("1"));
    QCOMPARE(s.value("chatTFC").toString(), QString("0"));
    // Left at its default above and still written out.
    QCOMPARE(s.value("showTeamIcon").toString(), QString("1"));
    QCOMPARE(s.value("showTeamColor").toString(), QString("0"));
    QCOMPARE(s.value("voiceVolume").toString(), QString("150"));
    QCOMPARE(s.value("chatLogPath").toString(), QString("logs/chat.txt"));

    // A second record built from the same store shows that the values survive the round trip,
    // including showTeamIcon, which was never touched.
    GlobalSettings next;
    QCOMPARE(next.chatTimestamps, true);
    QCOMPARE(next.chatTFC, false);
    QCOMPARE(next.voiceVolume, 150);
    QCOMPARE(next.chatLogPath, QString("logs/chat.txt"));
    QCOMPARE(next.adminChatFlashWindow, false);
    QCOMPARE(next.adminChatLog, true);
    QCOMPARE(next.showClassIcon, true);
    QCOMPARE(next.showTeamIcon, true);
    QCOMPARE(next.showPlayerTooltips, false);
    QCOMPARE(next.avatarLookups, GlobalSettings::Consent::Refused);
}

void TestGlobalSettings::storedBooleansRead_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("expected");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("other non-zero") << "7" << true;
    QTest::newRow("negative") << "-1" << true;
    // QVariant::toBool() would call "00" true, since it takes only an empty string, "0" and
    // "false" as false. The expected false needs the text to be read as a number.
    QTest::newRow("zero with padding") << "00" << false;
    // Reading as a number alone is not enough either: "true" converts to 0, so words need their
    // own handling.
    QTest::newRow("word true") << "true" << true;
    QTest::newRow("word false") << "false" << false;
}

void TestGlobalSettings::storedBooleansRead()
{
    QFETCH(QString, raw);
    QFETCH(bool, expected);
    {
        QSettings s = store();
        // One key whose default is true and one whose default is false.
        s.setValue("settings/showTeamIcon", raw);
        s.setValue("settings/muteVoice", raw);
    }
    GlobalSettings g;
    // If the stored text were ignored, the defaults would give true here and false below, so one
    // of the two comparisons would fail whatever the row expects.
    QCOMPARE(g.showTeamIcon, expected);
    QCOMPARE(g.muteVoice, expected);
}

void TestGlobalSettings::voiceVolumeClamped_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << "150" << 150;
    QTest::newRow("the top") << "200" << 200;
    // Out-of-range numbers move to the nearest bound instead of falling back to the default of
    // 100: 100000 becomes 200 and -50 becomes 0.
    QTest::newRow("above") << "100000" << 200;
    QTest::newRow("negative") << "-50" << 0;
    // Text that is no number converts to 0, which is within the range and so stays, giving silence
    // rather than the default.
    QTest::newRow("not a number") << "loud" << 0;
}

void TestGlobalSettings::voiceVolumeClamped()
{
    QFETCH(QString, raw);
    QFETCH(int, expected);
    // The temporary QSettings is destroyed at the end of this statement, so the value is stored
    // before the record below loads it.
    store().setValue("settings/voiceVolume", raw);
    GlobalSettings g;
    QCOMPARE(g.voiceVolume, expected);
}

void TestGlobalSettings::rewindMinutesBounded_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << "25" << 25;
    // The lower bound is 1, not 0, so a stored 0 is raised.
    QTest::newRow("below") << "0" << 1;
    QTest::newRow("above") << "600" << 60;
    // Differs from the volume: a failed conversion gives 10 here, whereas a plain 0 raised to the
    // lower bound would give 1.
    QTest::newRow("not a number") << "long" << 10;
}

void TestGlobalSettings::rewindMinutesBounded()
{
    QFETCH(QString, raw);
    QFETCH(int, expected);
    store().setValue("settings/rewindMinutes", raw);
    GlobalSettings g;
    QCOMPARE(g.rewindMinutes, expected);
}

// Runs with a QCoreApplication only, since nothing here needs a display.
QTEST_GUILESS_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
