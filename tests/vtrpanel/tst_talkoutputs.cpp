/*
 * Exercises ChatLogWriter and ChatSounds on real files in temporary folders, with a mixer that
 * moves on only when a test tells it to. Log tests compare return values, problem signals and file
 * contents. Sound tests switch the process's working directory to a folder holding the sound
 * files, play, and then look at the mixer's open voices and recorded samples. The working
 * directory, the shared mixer and the environment belong to the whole process, so each sound test
 * puts the directory back for the next.
 */
#include "chatlogwriter.h"
#include "chatsounds.h"
#include "clipplayer.h"
#include "datafiles.h"
#include "pcmconverter.h"
#include "testmixer.h"
#include "wavreader.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Chat sounds in a mixer of the test's own for one test function.
struct OwnMixer
{
    // As a member it exists before the constructor shares it, and it is destroyed after the
    // destructor has withdrawn it, so the shared pointer does not dangle. Declare an OwnMixer
    // before the ChatSounds that uses it, so the sounds go first.
    TestMixer mixer;
    OwnMixer() { VoiceMixer::setShared(&mixer); }
    ~OwnMixer() { VoiceMixer::setShared(nullptr); }
};

} // namespace

// What the chat windows write and play besides their views: the log files and the sounds.
class TestTalkOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logRoundTripAndReopen();
    void unwritableLogReportedOnce();
    void relativeLogGoesToTheDataDirectory();
    void unplayableSoundReportedOnce_data();
    void unplayableSoundReportedOnce();
    void soundFoundInTheDataFiles();
    void beepIsMixedWithTheVoices();
    void floodIsCappedAndClosingStopsTheSounds();

private:
    QTemporaryDir m_home;
};

void TestTalkOutputs::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The user's data directory, where relative log names land, inside the test's own folder.
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
    // The system path is redirected too, so lookups through QStandardPaths do not meet files
    // installed on the machine.
    qputenv("XDG_DATA_DIRS", m_home.filePath(QStringLiteral("system")).toLocal8Bit());
}

void TestTalkOutputs::logRoundTripAndReopen()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("one.txt"));
    const QString second = dir.filePath(QStringLiteral("two.txt"));
    const QString line = QString::fromUtf8("[03/04/2025 05:06:07] Дмитрий:  こんにちは ♥\n");
    ChatLogWriter writer;
    QVERIFY(writer.write(true, first, line));
    QVERIFY(writer.write(true, first, line));
    QVERIFY(writer.write(true, second, line)); // a new path: the first file is let go
    // With logging off nothing is written and the result is false; the single line expected in the
    // second file below confirms it.
    QVERIFY(!writer.write(false, second, line));

    // The writer still exists while both files are read, so the text has to reach them without
    // waiting for its destructor. The non-Latin line also shows that the files are UTF-8.
    QFile one(first);
    QVERIFY(one.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(one.readAll()), line + line);
    QFile two(second);
    QVERIFY(two.open(QIODevice::ReadOnly));
    QCOMPARE(two.readAll(), line.toUtf8());
}

void TestTalkOutputs::unwritableLogReportedOnce()
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("not-a-dir"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the log's folder should be
    blocker.close();
    const QString path = blocked + QStringLiteral("/chat.txt");

    ChatLogWriter writer;
    QSignalSpy problems(&writer, &ChatLogWriter::problem);
    // Every write fails and returns false, but the signal comes for the first one only; otherwise
    // each chat line would bring another message.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!writer.write(true, path, QStringLiteral("x\n")));
    QCOMPARE(problems.count(), 1);
    QVERIFY(problems.first().first().toString().contains(QStringLiteral("chat.txt")));

    // A new path is tried (and works); going back to the bad one reports it again.
    QVERIFY(writer.write(true, dir.filePath(QStringLiteral("ok.txt")), QStringLiteral("x\n")));
    // The writer remembers the failure for the current path only. The good path in between cleared
    // it, so the count goes from 1 to 2.
    QVERIFY(!writer.write(true, path, QStringLiteral("x\n")));
    QCOMPARE(problems.count(), 2);
}

void TestTalkOutputs::relativeLogGoesToTheDataDirectory()
{
    ChatLogWriter writer;
    QVERIFY(writer.write(true, QStringLiteral("logs/chat.txt"), QStringLiteral("hello\n")));
    const QString expected = QDir(DataFiles::userDirectory()).filePath(QStringLiteral("logs/chat.txt"));
    // Confirms that the redirection from initTestCase() took effect, so the log was not written
    // into the real user's folder.
    QVERIFY2(expected.startsWith(m_home.path()), qPrintable(expected));
    QVERIFY(QFileInfo::exists(expected));
    // A relative name must not be resolved against the working directory.
    QVERIFY(!QFileInfo::exists(QStringLiteral("logs/chat.txt")));
}

void TestTalkOutputs::unplayableSoundReportedOnce_data()
{
    // Files named here are copied from the source tree and play properly. The beep is talk_tfc.wav
    // and the click talk_hl2.wav; a beep that cannot play falls back to the click, and to silence
    // if that fails too.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("broken"); // there, but not a WAV file
    QTest::addColumn<int>("heard");          // when the beep is asked for
    QTest::addColumn<QString>("said");
    QTest::newRow("no sound file") << QStringList() << QStringList() << int(ChatSounds::Sound::None)
                                   << "Sound file sound/talk_tfc.wav not found; chat plays no sound.\n";
    QTest::newRow("only the click") << QStringList{"sound/talk_hl2.wav"} << QStringList()
                                    << int(ChatSounds::Sound::Click)
                                    << "Sound file sound/talk_tfc.wav not found; chat plays "
                                       "sound/talk_hl2.wav instead.\n";
    // The message gives a different reason from the missing-file rows: a file that exists but
    // cannot be read as WAV is not reported as not found.
    QTest::newRow("broken beep")
        << QStringList{"sound/talk_hl2.wav"} << QStringList{"sound/talk_tfc.wav"}
        << int(ChatSounds::Sound::Click)
        << "Sound file sound/talk_tfc.wav cannot be played: it is not a WAV file; chat "
           "plays sound/talk_hl2.wav instead.\n";
    QTest::newRow("both broken")
        << QStringList() << QStringList{"sound/talk_tfc.wav", "sound/talk_hl2.wav"}
        << int(ChatSounds::Sound::None)
        << "Sound file sound/talk_tfc.wav cannot be played: it is not a WAV file; chat "
           "plays no sound.\n";
}

void TestTalkOutputs::unplayableSoundReportedOnce()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, broken);
    QFETCH(int, heard);
    QFETCH(QString, said);
    const QString data = qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/resources/data/");
    QTemporaryDir dir;
    // Needed by both loops below, since neither copying nor opening a file creates its folder.
    QDir(dir.path()).mkpath(QStringLiteral("sound"));
    for (const QString& file : present)
        QVERIFY2(QFile::copy(data + file, dir.filePath(file)), qPrintable(data + file));
    for (const QString& file : broken) {
        QFile junk(dir.filePath(file));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Begins like an MP3 tag and has no RIFF header, so it cannot pass as WAV. The file is
        // closed at the end of each round, before any sound is played.
        junk.write("ID3\3\0 an mp3, say");
    }
    OwnMixer own;
    const QString before = QDir::currentPath();
    // The sound names are relative, so this folder decides which files ChatSounds finds.
    QDir::setCurrent(dir.path());
    ChatSounds sounds;
    QSignalSpy problems(&sounds, &ChatSounds::problem);
    for (int i = 0; i < 3; ++i)
        sounds.play(ChatSounds::Sound::Beep);
    QCOMPARE(problems.count(), 1);
    QCOMPARE(problems.at(0).at(0).toString(), said);
    QCOMPARE(int(sounds.lastHeard()), heard);
    // The mixer has not been advanced, so no clip can have ended: three beeps that fell back to
    // the click leave three voices open, and three silent ones leave none.
    QCOMPARE(own.mixer.openVoices(), heard == int(ChatSounds::Sound::None) ? 0 : 3);
    sounds.play(ChatSounds::Sound::Click);
    QDir::setCurrent(before);
    // Where the click file was copied, playing it adds no report and the count stays 1. In the
    // rows without a usable click, its own failure makes it 2.
    QCOMPARE(problems.count(), present.isEmpty() ? 2 : 1); // once for each sound that cannot play
    // lastPlayed() tells what was asked for, even in the rows where nothing sounds; lastHeard()
    // above tells what came out.
    QCOMPARE(sounds.lastPlayed(), ChatSounds::Sound::Click);
    // Runs the open clips to their end before the sounds and the mixer are destroyed.
    own.mixer.playAll();
}

void TestTalkOutputs::soundFoundInTheDataFiles()
{
    const QString data = qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/resources/data");
    // Without VTR_SOURCE_DIR the path has no source tree in front of it, and the test is skipped
    // instead of failing.
    if (!QFileInfo(data + QStringLiteral("/sound/talk_tfc.wav")).isFile())
        QSKIP("the source tree's data folder is not known");
    const QString before = QDir::currentPath();
    QDir::setCurrent(data);
    ChatSounds sounds;
    QSignalSpy problems(&sounds, &ChatSounds::problem);
    sounds.play(ChatSounds::Sound::Beep);
    sounds.play(ChatSounds::Sound::Click);
    QDir::setCurrent(before);
    // A fallback would be reported as a problem, so zero means that both files were found and
    // played as themselves.
    QCOMPARE(problems.count(), 0);
}

void TestTalkOutputs::beepIsMixedWithTheVoices()
{
    const QString data = qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/resources/data");
    WavSound file;
    QString error;
    QVERIFY2(WavReader::readFile(data + QStringLiteral("/sound/talk_tfc.wav"), &file, &error),
             qPrintable(error));
    // The expected samples come from the same converter at the mixer's rate, which allows an exact
    // comparison below instead of a tolerance.
    const QVector<int16_t> clip = PcmConverter::toMono(file, VoiceMixer::kSampleRate);

    OwnMixer own;
    const QString before = QDir::currentPath();
    QDir::setCurrent(data);
    ChatSounds sounds;
    // Connected before the clip starts, so its end cannot be missed.
    QSignalSpy finished(sounds.player(), &ClipPlayer::finished);
    sounds.play(ChatSounds::Sound::Beep);
    QDir::setCurrent(before);
    QCOMPARE(own.mixer.openVoices(), 1);
    own.mixer.playAll();

    // The mix is the clip itself, from its first sample, at its own loudness, then silence.
    const QVector<int16_t>& played = own.mixer.played;
    // The mix may run longer than the clip but not shorter; mid() would otherwise return fewer
    // samples and the next check would fail less clearly.
    QVERIFY(played.size() >= clip.size());
    QCOMPARE(played.mid(0, clip.size()), clip);
    QVERIFY(std::all_of(played.begin() + clip.size(), played.end(), [](int16_t s) { return s == 0; }));
    // Guards against an empty success: a silent clip would also equal a silent mix. 5000 is about
    // 15 percent of the 16-bit peak of 32767.
    QVERIFY(*std::max_element(clip.begin(), clip.end()) > 5000);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(sounds.player()->playing(), 0);
    QCOMPARE(own.mixer.openVoices(), 0);
}

void TestTalkOutputs::floodIsCappedAndClosingStopsTheSounds()
{
    const QString data = qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/resources/data");
    OwnMixer own;
    const QString before = QDir::currentPath();
    QDir::setCurrent(data);
    // Held by pointer so that the test can destroy it while its clips are still in the mix.
    auto sounds = std::make_unique<ChatSounds>();
    QSignalSpy problems(sounds.get(), &ChatSounds::problem);
    // No period is played between the calls, so no clip ends and frees a place. The last three
    // requests exceed the limit and are dropped without a report.
    for (int i = 0; i < ClipPlayer::kMaxClips + 3; ++i)
        sounds->play(ChatSounds::Sound::Click);
    QDir::setCurrent(before);
    QCOMPARE(own.mixer.openVoices(), ClipPlayer::kMaxClips);
    QCOMPARE(problems.count(), 0); // too many at once is not a fault of the file

    // Gone halfway through its sounds: they leave the mix with it, and the mix goes on without them.
    own.mixer.playPeriods(1);
    sounds.reset();
    QCOMPARE(own.mixer.openVoices(), 0);
    own.mixer.playPeriods(2);
    // Checks just the two periods played after the sounds were destroyed; the one before them
    // still carries the clicks.
    QVERIFY(std::all_of(own.mixer.played.end() - 2 * VoiceMixer::kPeriodSamples, own.mixer.played.end(),
                        [](int16_t s) { return s == 0; }));
}

QTEST_MAIN(TestTalkOutputs)
#include "tst_talkoutputs.moc"
