#pragma once

#include "voiceclips.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

// Writes a player's kept voice as a WAV file (16-bit mono, 11025 Hz) and their chat lines of the same
// time in a text file beside it.
namespace voiceclip {

struct Info
{
    QString playerName;
    QString steamId;
    QString serverName;
    QDateTime savedAt;
};

// "<player>_<SteamID>_<server>_<yyyy-MM-dd_HH-mm-ss>", each part made plain with the file name rule.
QString baseName(const Info& info);

// The messages decoded as playback decoded them: a fresh decoder and gain for each stretch of talk, and
// the silence between stretches as it was.
QVector<int16_t> decode(const QVector<VoiceClips::Message>& messages);

// A WAV file of the samples.
QByteArray wavFile(const QVector<int16_t>& samples);

// What was kept of one player at one moment, with the name and SteamID they had then: a dialog may stay
// open while the slot changes hands, and the clip must stay the chosen player's.
struct Clip
{
    Info info;
    double end = 0.0; // getcurtime() of the moment
    QVector<VoiceClips::Message> messages;
    QVector<VoiceClips::ChatLine> chat;
};

Clip take(const VoiceClips& clips, int player, double now, const Info& info);

// Saves the clip as `wavPath`, and the chat lines as the same path with ".txt". False, with a text saying
// why, when there is no voice in it or a file cannot be written.
bool save(const Clip& clip, const QString& wavPath, QString* error);
bool save(const VoiceClips& clips, int player, double now, const Info& info, const QString& wavPath,
          QString* error);

} // namespace voiceclip
