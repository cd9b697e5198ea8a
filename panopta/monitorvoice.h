#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;
class Server;

// What the monitor lets the user do with voice: mute or solo a server, mute a player (by SteamID, on every
// server), and a master volume. Kept across runs in the monitor's own settings (group "voice"); applied to
// the servers' voices in the mixer at once, also while they play.
class MonitorVoice : public QObject
{
    Q_OBJECT

public:
    // `servers` is the window's list; it is only read and outlives this object.
    explicit MonitorVoice(const QList<Server*>& servers, QObject* parent = nullptr);

    // Starts following a server: its gain now, its players' gains whenever its player list changes.
    void addServer(Server* server);

    bool isServerMuted(const Server* server) const;
    bool isServerSolo(const Server* server) const;
    void setServerMuted(const Server* server, bool muted);
    void setServerSolo(const Server* server, bool solo);
    // Whether the server is heard: not muted, and soloed when any server is.
    bool isServerHeard(const Server* server) const;
    // The voice column's text: "Muted", "Solo", "Not heard (solo)" or nothing.
    QString serverVoiceText(const Server* server) const;
    static QString mutedText() { return tr("Muted"); }
    // Every text a voice column can show, to size it by.
    static QStringList voiceTexts();

    bool isPlayerMuted(const QByteArray& steamId) const { return m_mutedPlayers.contains(steamId); }
    void setPlayerMuted(const QByteArray& steamId, bool muted);

    int masterVolume() const { return m_masterVolume; }
    void setMasterVolume(int percent);

    // "Mute server" and "Solo server" in the server table's context menu, for the server `current` names
    // when the menu opens (nothing when it names none).
    void addServerActions(QMenu* menu, std::function<Server*()> current);
    // "Save voice clip…": asks where, writes the player's last 30 s and chat, and says so in the status line.
    // Only while `slot` of `server` still holds the player with `steamId` (a null server has gone).
    void saveClip(const Server* server, int slot, const QByteArray& steamId, const QString& playerName,
                  QWidget* parent);
    // A labelled slider for the master volume, 0..100 %.
    QWidget* createVolumeControl(QWidget* parent);

signals:
    // Mute or solo changed: the tables redraw their voice marks.
    void changed();
    // For the status line: the sound output could not be opened (empty once it opens), a clip was saved.
    void statusMessage(const QString& text);

private:
    static QString keyOf(const Server* server);
    void applyServerGains();
    void applyPlayerGains(Server* server);
    void save() const;

    const QList<Server*>& m_servers;
    QSet<QString> m_mutedServers;
    QSet<QString> m_soloServers;
    QSet<QByteArray> m_mutedPlayers;
    int m_masterVolume = 100;
};
