/*
 * Turns a requested sound into a clip that can be played. play() has load() read the file at first
 * use, turns to the other sound when that fails, lets report() tell the user, and hands the
 * samples to the player. Each Clip keeps the outcome of its one attempt, good or bad, so later
 * messages cost no file access.
 */
#include "chatsounds.h"

#include "clipplayer.h"
#include "datafiles.h"
#include "pcmconverter.h"
#include "voicemixer.h"
#include "wavreader.h"

#include <QFileInfo>

// Once tried is set, either samples holds the sound, or missing is set, or whyNot carries the
// reader's reason; report() picks its wording from the last two.
struct ChatSounds::Clip
{
    ClipPlayer::Clip samples; // once read
    bool tried = false;
    bool missing = false;
    QString whyNot; // why the file could not be read
    bool reported = false;
};

ChatSounds::ChatSounds(QObject* parent)
    : QObject(parent), m_beep(std::make_unique<Clip>()), m_click(std::make_unique<Clip>()),
      m_player(new ClipPlayer(nullptr, this))
{
}

ChatSounds::~ChatSounds() = default;

ChatSounds::Sound ChatSounds::choose(bool beep, bool click)
{
    if (beep)
        return Sound::Beep;
    return click ? Sound::Click : Sound::None;
}

QString ChatSounds::fileName(Sound sound)
{
    switch (sound) {
    case Sound::Beep:
        return QStringLiteral("sound/talk_tfc.wav");
    case Sound::Click:
        return QStringLiteral("sound/talk_hl2.wav");
    case Sound::None:
        break;
    }
    return QString();
}

ChatSounds::Clip& ChatSounds::clip(Sound sound)
{
    // Everything but Beep ends up at the click clip, None included, so callers must rule out None
    // first, as play() does.
    return sound == Sound::Beep ? *m_beep : *m_click;
}

bool ChatSounds::load(Sound sound)
{
    Clip& c = clip(sound);
    if (c.tried)
        return c.samples != nullptr;
    // Set before the file is looked for, so each early return below also counts as the one
    // attempt.
    c.tried = true;
    const QString path = DataFiles::locate(fileName(sound));
    if (!QFileInfo(path).isFile()) {
        c.missing = true;
        return false;
    }
    WavSound wav;
    if (!WavReader::readFile(path, &wav, &c.whyNot))
        return false;
    c.samples = std::make_shared<const QVector<int16_t>>(PcmConverter::toMono(wav, VoiceMixer::kSampleRate));
    return true;
}

void ChatSounds::report(Sound sound, Sound instead)
{
    Clip& c = clip(sound);
    // The flag belongs to the sound asked for, not to its replacement: with both files missing, a
    // beep and a later click give one message each.
    if (c.reported)
        return;
    c.reported = true;
    const QString name = fileName(sound);
    if (c.missing) {
        emit problem(
            instead == Sound::None
                ? tr("Sound file %1 not found; chat plays no sound.\n").arg(name)
                : tr("Sound file %1 not found; chat plays %2 instead.\n").arg(name, fileName(instead)));
    } else {
        emit problem(
            instead == Sound::None
                ? tr("Sound file %1 cannot be played: %2; chat plays no sound.\n").arg(name, c.whyNot)
                : tr("Sound file %1 cannot be played: %2; chat plays %3 instead.\n")
                      .arg(name, c.whyNot, fileName(instead)));
    }
}

void ChatSounds::play(Sound sound)
{
    if (sound == Sound::None)
        return;
    m_last = sound;
    Sound heard = sound;
    if (!load(sound)) {
        const Sound other = sound == Sound::Beep ? Sound::Click : Sound::Beep;
        // For example, with talk_tfc.wav missing and talk_hl2.wav readable, a request for Beep
        // leaves heard at Click and reports once; later beeps play the click without a message.
        heard = load(other) ? other : Sound::None;
        report(sound, heard);
        if (heard == Sound::None)
            return;
    }
    QString error;
    // On failure m_heard keeps its earlier value. One flag covers both sounds, so a second playing
    // error stays silent even if it concerns the other clip.
    if (m_player->play(clip(heard).samples, &error)) {
        m_heard = heard;
    } else if (!error.isEmpty() && !m_playFailureReported) {
        m_playFailureReported = true;
        emit problem(tr("Chat sound %1 cannot be played: %2\n").arg(fileName(heard), error));
    }
}
