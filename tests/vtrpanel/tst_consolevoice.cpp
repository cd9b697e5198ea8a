/*
 * Checks voice volumes by queueing constant samples for player slots and reading the mixed sum, so
 * one number shows the gain of each speaker. Qt Test runs init() before each test to build a
 * mixer, decoder pool, session and ConsoleVoice, and cleanup() takes them down again. One test
 * follows a SteamID from slot to slot, one drives the same volumes through the player menu, and
 * one saves a clip while somebody else takes over the slot.
 */
#include "consolesettings.h"
#include "consolevoice.h"
#include "cwavout.h"
#include "isolatedsettings.h"
#include "playeractions.h"
#include "playermenu.h"
#include "sessionstate.h"
#include "sessionupdates.h"
#include "speextestvoice.h"
#include "svc_playerupdate.h"
#include "svc_voicedata.h"
#include "testmixer.h"
#include "util.h"
#include "voicedecoderpool.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The console's voice volumes: per player (SteamID) for the run, through the player menu, heard in the mix.
class TstConsoleVoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void volumeAndMuteFollowThePlayerFromSlotToSlot();
    void playerMenuEntriesActOnTheSelectedPlayer();
    void clipSavedIsThePlayersChosenThoughTheSlotChangesHands();

private:
    void seat(int slot, uint64_t steamId);
    void talk(int slot, int16_t sample);
    int heard();

    // Lives as long as the test object, unlike the pointers below, which are made and deleted
    // around each test.
    IsolatedSettings m_settings;
    TestMixer* m_mixer = nullptr;
    VoiceDecoderPool* m_pool = nullptr;
    SessionState* m_session = nullptr;
    ConsoleVoice* m_voice = nullptr;
};

void TstConsoleVoice::init()
{
    m_mixer = new TestMixer;
    VoiceMixer::setShared(m_mixer);
    m_pool = new VoiceDecoderPool;
    m_pool->initialise();
    m_session = new SessionState;
    m_session->setDecoderPool(m_pool);
    m_voice = new ConsoleVoice(*m_session, nullptr);
    m_session->reset();
}

// Media objects go first, while the pool and mixer still exist. ConsoleVoice holds a reference
// from the session, so it is deleted before it, and the shared mixer pointer is cleared before the
// mixer itself goes, so that it never dangles.
void TstConsoleVoice::cleanup()
{
    m_session->releaseMediaObjects();
    delete m_voice;
    delete m_session;
    delete m_pool;
    VoiceMixer::setShared(nullptr);
    delete m_mixer;
}

// Writes the session's fields directly, with no update message, so the volume test calls
// applyPlayerVolumes() itself after seating players.
void TstConsoleVoice::seat(int slot, uint64_t steamId)
{
    m_session->players[slot].inUse = true;
    m_session->players[slot].steamId = steamId;
}

// Fills a buffer of kQueueBytes with one repeated 16-bit value and starts the slot's output. A
// failing QVERIFY returns from this helper only, not from the calling test.
void TstConsoleVoice::talk(int slot, int16_t sample)
{
    QByteArray pcm(CWavOut::kQueueBytes, '\0');
    for (int i = 0; i < pcm.size() / 2; ++i)
        memcpy(pcm.data() + 2 * i, &sample, 2);
    m_session->playerWavOuts[slot]->append(pcm.constData(), pcm.size());
    QVERIFY(m_session->playerWavOuts[slot]->start());
}

// Plays one period and returns its last sample. Since talk() queues a constant, that sample is the
// sum of every speaking slot's value times its volume.
int TstConsoleVoice::heard()
{
    m_mixer->playPeriods(1);
    return m_mixer->played.last();
}

void TstConsoleVoice::volumeAndMuteFollowThePlayerFromSlotToSlot()
{
    seat(2, 111);
    seat(5, 222);
    m_voice->applyPlayerVolumes();
    talk(2, 1000);
    talk(5, 10);
    QCOMPARE(heard(), 1010);
    // Only player 111 is scaled: 1000 at 50 % is 500, plus 10 from player 222 gives 510. At 150 %
    // it is 1500 + 10.
    m_voice->setPlayerVolume(111, 50);
    QCOMPARE(heard(), 510);
    m_voice->setPlayerVolume(111, 150);
    QCOMPARE(heard(), 1510);
    m_voice->setPlayerMuted(222, true);
    QCOMPARE(heard(), 1500);
    QCOMPARE(m_voice->playerVolume(222), 100); // muting keeps the volume for later

    // Player 111 reconnects into slot 7; someone new takes slot 2.
    m_session->players[2].inUse = false;
    seat(7, 111);
    seat(2, 333);
    m_voice->applyPlayerVolumes();
    // Whatever player 111 still had queued in slot 2 must be gone first, or those samples would be
    // mixed in under the newcomer and spoil the sum.
    m_mixer->playAll();
    talk(7, 1000);
    talk(2, 10);
    talk(5, 10);
    // Slot 7 gives 1000 at 150 %, the newcomer in slot 2 an unscaled 10, and slot 5 nothing
    // because player 222 is still muted: 1500 + 10 + 0.
    QCOMPARE(heard(), 1510);
    m_voice->setPlayerMuted(222, false);
    m_voice->setPlayerVolume(111, 500); // more than the menu offers
    QCOMPARE(m_voice->playerVolume(111), ConsoleVoice::kMaxPlayerVolume);
    // The volume is held at the maximum, which doubles the sample: 2000, plus 10 from slot 2 and
    // 10 from slot 5, now unmuted.
    QCOMPARE(heard(), 2020);
    m_mixer->playAll();
}

void TstConsoleVoice::playerMenuEntriesActOnTheSelectedPlayer()
{
    seat(2, 111);
    seat(5, 222);
    QWidget parent;
    PlayerActions actions(nullptr, *m_session, &parent);
    PlayerMenu menu(&actions, &parent);
    const QIcon icons[6];
    menu.build(*m_session, icons);
    menu.setVoice(m_voice); // after the first build, as the console's window does
    QAction* mute = menu.menu()->findChild<QAction*>(QStringLiteral("actionMuteVoice"));
    auto* volume = menu.menu()->findChild<QSlider*>(QStringLiteral("sldPlayerVolume"));
    QVERIFY(mute && volume);
    QAction* clip = menu.menu()->findChild<QAction*>(QStringLiteral("actionSaveVoiceClip"));
    QVERIFY(clip);

    // Save Voice Clip is offered only for a player who said something lately.
    actions.select(2);
    // The entries are brought up to date on aboutToShow, so emitting it by hand stands for opening
    // the menu. It has to be repeated after every select() before the entries are checked.
    emit menu.menu()->aboutToShow();
    QVERIFY(!clip->isEnabled());
    const uint8_t frame[28] = {};
    // Recorded for slot 2 only, so the entry must be disabled again once slot 5 is selected.
    m_session->voiceClips.record(2, frame, sizeof frame, true, getcurtime());
    emit menu.menu()->aboutToShow();
    QVERIFY(clip->isEnabled());
    actions.select(5);
    emit menu.menu()->aboutToShow();
    QVERIFY(!clip->isEnabled());

    actions.select(2);
    emit menu.menu()->aboutToShow();
    QVERIFY(!mute->isChecked());
    QCOMPARE(volume->value(), 100);
    mute->trigger();
    volume->setValue(40);
    QVERIFY(m_voice->isPlayerMuted(111));
    QCOMPARE(m_voice->playerVolume(111), 40);
    QVERIFY(!m_voice->isPlayerMuted(222));

    // Opened for another player, the menu shows theirs; back on the first, the first's again.
    actions.select(5);
    emit menu.menu()->aboutToShow();
    QVERIFY(!mute->isChecked());
    QCOMPARE(volume->value(), 100);
    // Showing 100 for player 222 moves the slider; that must not be written back to player 111.
    QCOMPARE(m_voice->playerVolume(111), 40);
    actions.select(2);
    emit menu.menu()->aboutToShow();
    QVERIFY(mute->isChecked());
    QCOMPARE(volume->value(), 40);

    // A new game rebuilds the menu; the entries come back.
    menu.build(*m_session, icons);
    QVERIFY(menu.menu()->findChild<QAction*>(QStringLiteral("actionMuteVoice")));
}

void TstConsoleVoice::clipSavedIsThePlayersChosenThoughTheSlotChangesHands()
{
    // Puts a named player into slot 3 and then feeds in the given number of voice messages, by the
    // same functions that apply server messages. Each message carries 8 frames of 28 bytes, so
    // message i starts at byte 224 * i of the encoded voice.
    const auto joins = [this](const char* name, uint32_t account, int messages) {
        SVC_PlayerUpdate update;
        update.count = 1;
        update.entries[0].index = 3;
        qstrncpy(update.entries[0].name, name, sizeof update.entries[0].name);
        update.entries[0].steamId = 0x0110000100000000ULL | account;
        session::applyPlayerUpdate(*m_session, update);
        const QByteArray voice = speextest::voiceFrames(8 * messages);
        for (int i = 0; i < messages; ++i) {
            SVC_VoiceData msg;
            msg.index = 3;
            msg.length = 8 * 28;
            memcpy(msg.data, voice.constData() + i * msg.length, msg.length);
            QVERIFY(session::applyVoiceData(*m_session, msg));
        }
    };
    joins("Bob", 4, 5);
    QTemporaryDir dir;
    QSettings(QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication))
        .setValue(QStringLiteral("voice/clipFolder"), dir.path());

    // Bob leaves and Eve takes his slot while the file dialog is open.
    QString savedAs;
    // Has to be scheduled before saveClip(), which does not return until its modal dialog closes;
    // the timer fires inside the dialog's event loop. The captured locals stay alive for the same
    // reason.
    QTimer::singleShot(100, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        joins("Eve", 5, 2);
        // Read before accepting, while the dialog still has its selection.
        savedAs = dialog->selectedFiles().value(0);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    m_voice->saveClip(3, nullptr);
    // Account 4 appears in the name as U_1_4; Eve's would be U_1_5.
    QVERIFY2(QFileInfo(savedAs).fileName().startsWith(QStringLiteral("Bob__U_1_4_")), qPrintable(savedAs));
    // A 44-byte WAV header plus Bob's 5 messages of 8 frames, 320 bytes of sound each: 12844
    // bytes. Eve's two messages would add 5120.
    QCOMPARE(QFileInfo(savedAs).size(), 44 + 5 * 8 * 320);
    // Cuts the four-character extension to reach the notes saved beside the clip.
    QFile text(savedAs.left(savedAs.size() - 4) + QStringLiteral(".txt"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray notes = text.readAll();
    QVERIFY2(notes.contains("Player: Bob") && !notes.contains("Eve"), notes.constData());
    m_mixer->playAll();
}

QTEST_MAIN(TstConsoleVoice)
#include "tst_consolevoice.moc"
