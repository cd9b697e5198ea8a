/*
 * Cuts a player's recent voice out of the session state and writes it to a WAV file the user
 * picks. The overload that gets a slot takes the clip before a dialog opens and hands it to the
 * overload that gets a clip. That one asks for the path, stores its folder in the settings, writes
 * the file and returns one line of text.
 */
#include "voiceclipsaver.h"

#include "sessionstate.h"
#include "util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace voiceclipsaver {

namespace {
const char kFolderKey[] = "voice/clipFolder";

// Free functions have no QObject::tr, so the context is named here. Translations are looked up
// under it, and renaming it would lose them.
QString tr(const char* text)
{
    return QCoreApplication::translate("voiceclipsaver", text);
}
} // namespace

voiceclip::Clip takeClip(const SessionState& state, int slot, const QString& serverName)
{
    // Checked before the slot indexes the name and player arrays; a bad slot gives an empty clip.
    if (slot < 0 || slot >= SessionState::MAX_PLAYERS)
        return {};
    // The moment of the menu is the end of the clip, however long the dialog stays open.
    const voiceclip::Info info{state.playerNames[slot], QString::fromLatin1(state.players[slot].steamId3Text),
                               serverName, QDateTime::currentDateTime()};
    return voiceclip::take(state.voiceClips, slot, getcurtime(), info);
}

Result saveWithDialog(QWidget* parent, QSettings& settings, const voiceclip::Clip& clip)
{
    const voiceclip::Info& info = clip.info;
    if (clip.messages.isEmpty())
        return {false, tr("No voice of %1 in the last 30 seconds to save.").arg(info.playerName)};
    const QString folder = settings
                               .value(QLatin1String(kFolderKey),
                                      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                               .toString();
    const QString suggested = QDir(folder).filePath(voiceclip::baseName(info) + QStringLiteral(".wav"));
    const QString path =
        QFileDialog::getSaveFileName(parent, tr("Save voice clip"), suggested, tr("WAV sound files (*.wav)"));
    if (path.isEmpty())
        return {};
    // Stored before the write, so the folder is remembered even when saving fails.
    settings.setValue(QLatin1String(kFolderKey), QFileInfo(path).absolutePath());
    QString error;
    if (!voiceclip::save(clip, path, &error))
        return {false, tr("The voice clip was not saved: %1").arg(error)};
    // Both values go into one arg() call, so a "%2" inside a player name is not replaced.
    return {true, tr("Voice clip of %1 saved as %2").arg(info.playerName, QDir::toNativeSeparators(path))};
}

Result saveWithDialog(QWidget* parent, QSettings& settings, const SessionState& state, int slot,
                      const QString& serverName)
{
    if (slot < 0 || slot >= SessionState::MAX_PLAYERS)
        return {};
    return saveWithDialog(parent, settings, takeClip(state, slot, serverName));
}

} // namespace voiceclipsaver
