#pragma once

#include "mixersource.h"

#include <QHash>
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;
class SessionState;

// The console's side of the shared mixer: the session's voices play through this source, each player at
// the volume the user gave them (kept by SteamID for the run, so it follows the player from slot to slot
// and across reconnects), a sound output that cannot be opened is reported once in the status log (with
// the open-failure text the outputs used to give), and a player's voice clip is saved from here. The
// program's voice volume setting stays the master, applied when the voice is decoded.
class ConsoleVoice : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxPlayerVolume = 200;
    // A line for the status log; errors are shown as such.
    using Report = std::function<void(const QString& text, bool isError)>;

    // Becomes the session's sound device factory unless it already has one (a test's device).
    ConsoleVoice(SessionState& session, Report report, QObject* parent = nullptr);
    ~ConsoleVoice() override;

    MixerSource& source() { return m_source; }

    // Percent, 0..kMaxPlayerVolume; 100 for anyone not set.
    int playerVolume(uint64_t steamId) const { return m_volumes.value(steamId, 100); }
    void setPlayerVolume(uint64_t steamId, int percent);
    bool isPlayerMuted(uint64_t steamId) const { return m_muted.contains(steamId); }
    void setPlayerMuted(uint64_t steamId, bool muted);

    // Gives every slot the gain of the player in it; run whenever the player list changes.
    void applyPlayerVolumes();
    // "Save voice clip…" for a player slot; the outcome is reported by clipReported().
    void saveClip(int slot, QWidget* dialogParent);
    // The slot's player said something within the clip's window.
    bool hasClip(int slot) const;

signals:
    // The saved clip's files, or why nothing was saved.
    void clipReported(const QString& text, bool saved);

private:
    SessionState& m_session;
    MixerSource m_source;
    Report m_report;
    bool m_isSessionFactory = false;
    QHash<uint64_t, int> m_volumes;
    QHash<uint64_t, bool> m_muted;
};
