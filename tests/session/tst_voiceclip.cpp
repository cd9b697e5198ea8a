#include "cwavout.h"
#include "sessionstate.h"
#include "sessionupdates.h"
#include "speextestvoice.h"
#include "steppedclock.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_voicedata.h"
#include "testsoundsystem.h"
#include "voiceclipfile.h"
#include "voicedecoderpool.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <random>

// The evidence clip: what the session keeps of each player's voice and chat, and the WAV and text files
// written from it.
class TstVoiceClip : public QObject
{
    Q_OBJECT

private slots:
    void init() { SteppedClock::install(); }
    void cleanup() { SteppedClock::restore(); }

    void voiceMessagesAreKeptWithTheirStretches();
    void savedClipHoldsTheLast30SecondsAsPlayed();
    void memoryIsWhatTheServerSaid();
    void keptVoiceIsEachPlayersOwn();
    void slotTakenByAnotherPlayerStartsAnEmptyClip();
};

namespace {

constexpr int kFramesPerMessage = 5;
constexpr double kMessageSeconds = kFramesPerMessage * 160.0 / 11025.0;

// Samples as playback decodes them: a new stretch resets the player's decoder and gain (a reset decoder,
// which sounds a little different from a new one).
QVector<int16_t> playbackDecode(VoiceDecoderPool& pool, const QByteArray& frames, int firstFrame,
                                int frameCount)
{
    pool.beginTalk(0);
    QVector<int16_t> out;
    int16_t decoded[4096];
    for (int f = firstFrame; f < firstFrame + frameCount; f += kFramesPerMessage) {
        pool.select(0);
        const int n = pool.decodeCurrent(reinterpret_cast<const uint8_t*>(frames.constData()) + f * 28,
                                         kFramesPerMessage * 28, decoded, sizeof decoded);
        for (int i = 0; i < n; ++i)
            out << decoded[i];
    }
    return out;
}

QVector<int16_t> wavSamples(const QByteArray& wav)
{
    QVector<int16_t> s(int((wav.size() - 44) / 2));
    memcpy(s.data(), wav.constData() + 44, size_t(s.size()) * 2);
    return s;
}

// A console session whose voice is decoded and played on the test sound system.
struct VoiceSession
{
    VoiceSession()
    {
        pool.initialise();
        state.setDecoderPool(&pool);
        state.setSoundDeviceFactory(&sound);
        state.reset();
    }
    TestSoundSystem sound;
    VoiceDecoderPool pool;
    SessionState state;
};

} // namespace

void TstVoiceClip::voiceMessagesAreKeptWithTheirStretches()
{
    VoiceSession session;
    SessionState& state = session.state;
    const QByteArray voice = speextest::voiceFrames(4);
    SVC_VoiceData msg;
    msg.index = 7;
    msg.length = 60; // two frames and a part: kept as it came
    memcpy(msg.data, voice.constData(), 60);
    QVERIFY(session::applyVoiceData(state, msg));
    SteppedClock::advance(0.05);
    memcpy(msg.data, voice.constData() + 60, 52);
    msg.length = 52;
    QVERIFY(session::applyVoiceData(state, msg));
    msg.index = 200;
    QVERIFY(!session::applyVoiceData(state, msg));

    const QVector<VoiceClips::Message> kept = state.voiceClips.messages(7, getcurtime());
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept[0].newStretch);
    QVERIFY(!kept[1].newStretch);
    QCOMPARE(kept[0].data + kept[1].data, voice);
    QVERIFY(kept[1].time - kept[0].time > 0.04);
    // A new login: the slots are other players.
    state.reset();
    QVERIFY(state.voiceClips.messages(7, getcurtime()).isEmpty());
    state.releaseMediaObjects();
}

void TstVoiceClip::savedClipHoldsTheLast30SecondsAsPlayed()
{
    // 20 s of talk, 5 s of silence, 15 s of talk; saved at 40 s, with chat before and inside the window.
    const int stretchA = int(20.0 / kMessageSeconds) * kFramesPerMessage;
    const int stretchB = int(15.0 / kMessageSeconds) * kFramesPerMessage;
    const QByteArray frames = speextest::voiceFrames(stretchA + stretchB);
    VoiceClips clips;
    const auto talk = [&](int first, int count, double start) {
        for (int f = first; f < first + count; f += kFramesPerMessage) {
            const double t = start + (f - first) / kFramesPerMessage * kMessageSeconds;
            clips.record(3, reinterpret_cast<const uint8_t*>(frames.constData()) + f * 28,
                         kFramesPerMessage * 28, f == first, t);
        }
    };
    talk(0, stretchA, 0.0);
    clips.recordChat(3, QStringLiteral("Alice: too early"), 5.0);
    clips.recordChat(3, QStringLiteral("Alice: inside"), 22.0);
    talk(stretchA, stretchB, 25.0);
    const double now = 40.0;

    QTemporaryDir dir;
    voiceclip::Info info{QStringLiteral("Alice/../x"), QStringLiteral("[U:1:42]"),
                         QStringLiteral("My Server"), QDateTime(QDate(2026, 12, 18), QTime(22, 30, 0))};
    const QString base = voiceclip::baseName(info);
    QCOMPARE(base, QStringLiteral("Alice____x__U_1_42__My_Server_2026-12-18_22-30-00"));
    const QString wavPath = dir.filePath(base + QStringLiteral(".wav"));
    QString error;
    QVERIFY2(voiceclip::save(clips, 3, now, info, wavPath, &error), qPrintable(error));

    QFile wavFile(wavPath);
    QVERIFY(wavFile.open(QIODevice::ReadOnly));
    const QByteArray wav = wavFile.readAll();
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(1));     // mono
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(11025)); // rate
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16(16));
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));

    // The window starts at 10 s: the second half of the first stretch (decoded afresh from there), the
    // silence, and all of the second stretch exactly as playback decodes it.
    const int firstKept = int(std::ceil((now - 30.0) / kMessageSeconds)) * kFramesPerMessage;
    VoiceDecoderPool pool;
    pool.initialise();
    const QVector<int16_t> a = playbackDecode(pool, frames, firstKept, stretchA - firstKept);
    const QVector<int16_t> b = playbackDecode(pool, frames, stretchA, stretchB);
    const int gap = int(
        std::lround((25.0 - (firstKept / kFramesPerMessage * kMessageSeconds + a.size() / 11025.0)) * 11025));
    const QVector<int16_t> samples = wavSamples(wav);
    QCOMPARE(samples.size(), a.size() + gap + b.size());
    QCOMPARE(samples.mid(0, a.size()), a);
    QCOMPARE(samples.mid(a.size(), gap), QVector<int16_t>(gap, 0));
    QCOMPARE(samples.mid(a.size() + gap), b);
    QVERIFY(std::abs(samples.size() / 11025.0 - 30.0) < 0.2);

    QFile text(dir.filePath(base + QStringLiteral(".txt")));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QString notes = QString::fromUtf8(text.readAll());
    QVERIFY2(notes.contains(QStringLiteral("[22:29:42] Alice: inside")), qPrintable(notes));
    QVERIFY(!notes.contains(QStringLiteral("too early")));
    QVERIFY(notes.contains(QStringLiteral("[U:1:42]")));

    // Nothing kept: nothing written.
    QVERIFY(!voiceclip::save(clips, 4, now, info, dir.filePath(QStringLiteral("none.wav")), &error));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.wav"))));
}

void TstVoiceClip::memoryIsWhatTheServerSaid()
{
    VoiceClips clips;
    const QByteArray frames = speextest::voiceFrames(18);
    const auto* bytes = reinterpret_cast<const uint8_t*>(frames.constData());
    const double messageSeconds = 18 * 160.0 / 11025.0;

    // 24 players each say a second in turn: they share blocks, so what is held is what was said, not a
    // partly filled block for each of them.
    double t = 0.0;
    size_t said = 0;
    for (int player = 0; player < 24; ++player) {
        for (const double end = t + 1.0; t < end; t += messageSeconds) {
            clips.record(player, bytes, frames.size(), t == 0.0, t);
            said += size_t(frames.size());
        }
        t += 0.2;
    }
    QVERIFY2(clips.bytesHeld() < said * 11 / 10 + 2 * 4096,
             qPrintable(QStringLiteral("%1 held for %2 said").arg(clips.bytesHeld()).arg(said)));
    for (int player = 0; player < 24; ++player)
        QVERIFY(clips.hasVoice(player, t));

    // The server falls silent: nothing ages its clips but the prune, which gives all of it back.
    clips.recordChat(3, QStringLiteral("gg"), t);
    clips.prune(t + VoiceClips::kWindowSeconds - 1.0);
    QVERIFY(clips.hasVoice(23, t + VoiceClips::kWindowSeconds - 1.0));
    clips.prune(t + VoiceClips::kWindowSeconds + 1.0);
    QCOMPARE(clips.bytesHeld(), size_t(0));
    QVERIFY(!clips.hasVoice(23, t + VoiceClips::kWindowSeconds + 1.0));

    // Every slot talking without a pause is more than a server may keep: the newest voice of each player
    // stays, the oldest goes first.
    for (const double end = t + 35.0; t < end; t += messageSeconds) {
        for (int slot = 0; slot < VoiceClips::kSlots; ++slot)
            clips.record(slot, bytes, frames.size(), false, t);
    }
    qInfo("128 players talking for the whole window: %zu KB kept", clips.bytesHeld() / 1024);
    QVERIFY(clips.bytesHeld() <= VoiceClips::kMaxBytes);
    const double keptFrom = t - 5.0;
    for (int slot : {0, 64, 127}) {
        const QVector<VoiceClips::Message> kept = clips.messages(slot, t);
        QVERIFY(!kept.isEmpty());
        QVERIFY(kept.last().time > t - 2 * messageSeconds);
        QVERIFY2(kept.first().time < keptFrom, "a busy server still keeps several seconds of everyone");
    }

    // A flood of chat keeps only the newest lines.
    for (int i = 0; i < 1000; ++i)
        clips.recordChat(1, QStringLiteral("line %1").arg(i), t);
    const QVector<VoiceClips::ChatLine> chat = clips.chat(1, t);
    QCOMPARE(chat.size(), VoiceClips::kMaxChatLines);
    QCOMPARE(chat.last().text, QStringLiteral("line 999"));

    // When only one player goes on talking, the others' voice ages out.
    for (double end = t + 70.0; t < end; t += messageSeconds)
        clips.record(0, bytes, frames.size(), false, t);
    QVERIFY2(clips.bytesHeld() < 80 * 1024, qPrintable(QString::number(clips.bytesHeld())));
}

void TstVoiceClip::keptVoiceIsEachPlayersOwn()
{
    // Players talking in overlapping stretches of random lengths, one slot changing hands now and then: each
    // player's clip is exactly their messages of the window, in order, however the records share blocks.
    struct Sent
    {
        double time;
        bool newStretch;
        QByteArray data;
    };
    constexpr int kPlayers = 6;
    QVector<Sent> sent[kPlayers];
    VoiceClips clips;
    std::mt19937 random(20);
    double t = 0.0;
    int message = 0;
    bool talking[kPlayers] = {};
    const auto check = [&](double now) {
        for (int p = 0; p < kPlayers; ++p) {
            QVector<Sent> expected;
            for (const Sent& m : sent[p]) {
                if (m.time >= now - VoiceClips::kWindowSeconds)
                    expected << m;
            }
            const QVector<VoiceClips::Message> kept = clips.messages(p, now);
            QCOMPARE(kept.size(), expected.size());
            for (int i = 0; i < kept.size(); ++i) {
                QCOMPARE(kept[i].time, expected[i].time);
                QCOMPARE(kept[i].newStretch, expected[i].newStretch);
                QCOMPARE(kept[i].data, expected[i].data);
            }
            QCOMPARE(clips.hasVoice(p, now), !expected.isEmpty());
        }
    };
    for (int step = 0; step < 4000; ++step) {
        t += 0.02;
        for (int p = 0; p < kPlayers; ++p) {
            if (random() % 40 == 0)
                talking[p] = !talking[p];
            if (!talking[p] || random() % 2)
                continue;
            // Lengths from 1 to 512 bytes, each message's bytes its own.
            QByteArray data(int(1 + random() % 512), char(message++));
            data[0] = char(p);
            const bool newStretch = sent[p].isEmpty() || t - sent[p].last().time > 0.5;
            clips.record(p, reinterpret_cast<const uint8_t*>(data.constData()), data.size(), newStretch, t);
            sent[p] << Sent{t, newStretch, data};
        }
        if (step % 700 == 350) {
            // Slot 2 is taken by someone else: nothing said before is theirs.
            clips.clear(2);
            sent[2].clear();
        }
        if (step % 500 == 0)
            check(t);
    }
    check(t);
}

void TstVoiceClip::slotTakenByAnotherPlayerStartsAnEmptyClip()
{
    VoiceSession session;
    SessionState& state = session.state;

    SVC_PlayerUpdate update;
    update.count = 1;
    auto seat = [&](const char* name, quint64 steamId) {
        PlayerEntry& e = update.entries[0];
        e.index = 7;
        std::strcpy(e.name, name);
        e.steamId = steamId;
        session::applyPlayerUpdate(state, update);
    };
    const QByteArray voice = speextest::voiceFrames(2);
    SVC_VoiceData msg;
    msg.index = 7;
    msg.length = 56;
    memcpy(msg.data, voice.constData(), 56);

    seat("Alice", 1001);
    QVERIFY(session::applyVoiceData(state, msg));
    seat("Alice", 1001); // the next update of the same player keeps what she said
    QCOMPARE(state.voiceClips.messages(7, getcurtime()).size(), 1);

    // Alice leaves and Bob is given her slot: nothing of Alice's voice is his.
    SVC_PlayerDisconnect left;
    left.index = 7;
    QVERIFY(session::applyPlayerDisconnect(state, left));
    seat("Bob", 2002);
    QVERIFY(state.voiceClips.messages(7, getcurtime()).isEmpty());

    // The same when the slot changes hands between two updates, without a disconnect message.
    QVERIFY(session::applyVoiceData(state, msg));
    seat("Carol", 3003);
    QVERIFY(state.voiceClips.messages(7, getcurtime()).isEmpty());
}

QTEST_GUILESS_MAIN(TstVoiceClip)
#include "tst_voiceclip.moc"
