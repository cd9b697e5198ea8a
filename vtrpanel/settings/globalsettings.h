#pragma once

#include <QString>
#include <QStringList>

// The console's preferences, group "settings" of the settings store. Windows
// read the members whenever they need a value, so changes apply at next use.
class GlobalSettings
{
public:
    // Reads every key, falling back to the defaults below.
    GlobalSettings();
    // Writes every key back.
    ~GlobalSettings();
    GlobalSettings(const GlobalSettings&) = delete;
    GlobalSettings& operator=(const GlobalSettings&) = delete;

    void load();
    void save() const;

    // The program's record, or while there is none (a test without one) a record of the defaults that is
    // never stored.
    static const GlobalSettings& current();

    bool chatTimestamps = false;
    bool chatTFC = true;
    bool chatHL2 = false;
    int voiceVolume = 100; // percent
    bool muteVoice = false;
    bool chatLog = false;
    QString chatLogPath;
    bool adminChatTimestamps = false;
    bool adminChatFlashWindow = true;
    bool adminChatTFC = false;
    bool adminChatHL2 = false;
    bool adminChatLog = false;
    QString adminChatLogPath;
    bool showTeamIcon = true;
    bool showClassIcon = false;
    bool showTeamColor = false;
    bool showPlayerTooltips = true;
    // Kick asks first; its question's "Don't ask again" clears it.
    bool confirmKick = true;
    // Lines each log view (status, chat, admin chat, rcon) keeps; a console runs for days.
    int chatLineLimit = 5000;
    // Minutes of the server's stream the console keeps for rewinding the map, 1..60.
    int rewindMinutes = 10;
    // Words that highlight a chat line and, while the console is in the background, notify the desktop.
    QStringList alertKeywords;
    // Whether avatars and profiles may be fetched from the player-page site; asked at the first lookup.
    enum class Consent
    {
        NotAsked,
        Given,
        Refused,
    };
    Consent avatarLookups = Consent::NotAsked;

private:
    struct DefaultsOnly
    {
    };
    explicit GlobalSettings(DefaultsOnly) : m_stored(false) {}
    bool m_stored = true;
};

// The one record of the console, created and destroyed by its entry function.
extern GlobalSettings* globalSettings;
