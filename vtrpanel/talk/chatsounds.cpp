#include "chatsounds.h"

#include "datafiles.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

struct ChatSounds::Effect
{
    std::unique_ptr<QSoundEffect> player; // made on first use
    bool missing = false;
    bool reported = false;
};

ChatSounds::ChatSounds(QObject* parent)
    : QObject(parent), m_beep(std::make_unique<Effect>()), m_click(std::make_unique<Effect>())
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

ChatSounds::Effect& ChatSounds::effect(Sound sound)
{
    return sound == Sound::Beep ? *m_beep : *m_click;
}

bool ChatSounds::load(Sound sound)
{
    Effect& e = effect(sound);
    if (e.player || e.missing)
        return e.player != nullptr;
    const QString path = DataFiles::locate(fileName(sound));
    if (!QFileInfo(path).isFile()) {
        e.missing = true;
        return false;
    }
    e.player = std::make_unique<QSoundEffect>();
    e.player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

void ChatSounds::play(Sound sound)
{
    if (sound == Sound::None)
        return;
    m_last = sound;
    Sound heard = sound;
    if (!load(sound)) {
        const Sound other = sound == Sound::Beep ? Sound::Click : Sound::Beep;
        heard = load(other) ? other : Sound::None;
        Effect& e = effect(sound);
        if (!e.reported) {
            e.reported = true;
            emit problem(heard == Sound::None
                             ? tr("Sound file %1 not found; chat plays no sound.\n").arg(fileName(sound))
                             : tr("Sound file %1 not found; chat plays %2 instead.\n")
                                   .arg(fileName(sound), fileName(other)));
        }
        if (heard == Sound::None)
            return;
    }
    m_heard = heard;
    effect(heard).player->play();
}
