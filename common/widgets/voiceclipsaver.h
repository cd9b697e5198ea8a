#pragma once

#include "voiceclipfile.h"

#include <QString>

class QSettings;
class QWidget;
class SessionState;

// "Save voice clip…" of both programs: asks where to put the clip, suggesting its name and the folder
// used last (kept in `settings` as "voice/clipFolder"), writes it, and says how that went in a line for
// the status log or status line. Nothing is written when the user cancels.
namespace voiceclipsaver {

struct Result
{
    bool saved = false;
    QString text; // empty when the user cancelled
};

// The clip of the player in `slot` now, under the name and SteamID that player has now.
voiceclip::Clip takeClip(const SessionState& state, int slot, const QString& serverName);

// Only the clip is read once the dialog is open: the session may change or go meanwhile.
Result saveWithDialog(QWidget* parent, QSettings& settings, const voiceclip::Clip& clip);
Result saveWithDialog(QWidget* parent, QSettings& settings, const SessionState& state, int slot,
                      const QString& serverName);

} // namespace voiceclipsaver
