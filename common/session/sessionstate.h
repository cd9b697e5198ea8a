#pragma once

#include "adminslot.h"
#include "player.h"
#include "voiceclips.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class CWavOut;
class IWavOutListener;
class SoundDeviceFactory;
class VoiceStartQueue;
class VoiceDecoderPool;
struct TeamCatalogue;

// The picture of one logged-in server: player and admin slots, server information, the game tables in
// force, the stats lookup, ping history, the game clock anchor and one voice output per player slot.
// Plain data that windows read directly; it emits nothing. The update functions in sessionupdates.h are
// its writers for everything the server sends. GUI thread only.
class SessionState
{
public:
    // The monitor keeps a reduced picture: no "STEAM_0" texts, no game port, no stats lookup, sample times
    // in single precision and no clock messages.
    enum class Variant
    {
        Console,
        Monitor
    };

    static constexpr int MAX_PLAYERS = 128;
    static constexpr int MAX_ADMINS = 32;
    static constexpr int kMaxPingSamples = 10;
    static constexpr int kShortNameLimit = 15;
    static constexpr int kDefaultGamePort = 27015;

    explicit SessionState(Variant variant = Variant::Console);
    ~SessionState();
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

    Variant variant() const { return m_variant; }
    bool isMonitor() const { return m_variant == Variant::Monitor; }

    // The decoder pool the voice outputs of the next reset are made on (not owned), and the sound device
    // factory they are given (not owned; nullptr = the default device).
    void setDecoderPool(VoiceDecoderPool* pool) { m_pool = pool; }
    VoiceDecoderPool* decoderPool() const { return m_pool; }
    void setSoundDeviceFactory(SoundDeviceFactory* factory) { m_deviceFactory = factory; }
    SoundDeviceFactory* soundDeviceFactory() const { return m_deviceFactory; }
    // Given to every output the next reset() makes, and to the current ones; not owned.
    void setWavOutListener(IWavOutListener* listener);
    // Where the outputs wait to start once voice arrives, the current ones and those of every later reset
    // (not owned; it outlives them). Without one the owner's tick walks the outputs.
    void setVoiceStartQueue(VoiceStartQueue* queue);

    Player players[MAX_PLAYERS];
    AdminSlot admins[MAX_ADMINS];
    QString playerNames[MAX_PLAYERS];
    QString playerShortNames[MAX_PLAYERS];
    // Filled by the avatar loader; pictures must go before the GUI application does (releaseMediaObjects).
    std::unique_ptr<QPixmap> playerAvatars[MAX_PLAYERS];
    std::unique_ptr<CWavOut> playerWavOuts[MAX_PLAYERS];
    // The last 30 s of each slot's voice and chat, for saving as a clip; emptied by reset().
    VoiceClips voiceClips;

    bool statsLookupStarted = false;
    bool statsLookupDone = false;
    bool hasStats = false;
    QString statsAddress; // host and path, no scheme

    // The team and class tables in force; never null.
    const TeamCatalogue* tables;

    QString hostname;
    char gameDir[256] = {};
    char mapName[256] = {};
    int32_t maxPlayers = 0;
    int32_t timeLimit = 0;
    int32_t timeLeft = 0;
    int32_t fragLimit = 0;
    int32_t fragsLeft = 0;
    int32_t teamScoreLimit = 0;
    int32_t maxRounds = 0;
    bool friendlyFire = false;
    bool acceptsBanReason = false;
    int32_t serverPort = 0;

    // Round trips in seconds, oldest first.
    double pingSamples[kMaxPingSamples] = {};
    int pingSampleCount = 0;

    // Outputs replaced by a reset while they were still playing. A later reset destroys those that have
    // fallen silent; the rest go with the state.
    std::vector<std::unique_ptr<CWavOut>> retiredWavOuts;

    double syncServerTime = 0.0;
    double syncLocalTime = 0.0; // 0 = not anchored since the last reset
    double averagePing = 0.0;   // seconds

    // Empties the model for a new login. Every slot gets a fresh voice output on the decoder pool, told its
    // slot number; the caller connects their signals afterwards. The monitor's slots get none until
    // wavOutFor asks.
    void reset();
    // The slot's voice output, made now if the slot has none; nullptr outside 0..127.
    CWavOut* wavOutFor(int slot);
    // Destroys every voice output (the retired ones too) and every avatar now. The console's state is a
    // program-wide object that outlives the application object; call this once the event loop has ended.
    void releaseMediaObjects();
    // Team Fortress 2 tables for a game directory of exactly "tf", the default ones otherwise.
    void selectGameTables();
    // Drops the slot's avatar and marks it free; the rest of the record stays until the slot is reused.
    // Slots outside 0..127 are ignored.
    void clearPlayer(int slot);
    int countPlayers() const;
    int countAdmins() const;

    QString teamName(int team) const;
    QString className(int classNumber) const;
    QColor teamColor(int team) const;      // invalid outside 0..5
    QString teamIconColor(int team) const; // the word of ":/teams/images/guy2_<word>.gif"
    // Whether the team is named "Spectator" in the tables in force (without building a text).
    bool isSpectatorTeam(int team) const;

    void addPingSample(double seconds);
    // The server's game time now, as the clock anchor puts it; meaningful once anchored.
    double estimatedServerTime() const;
    // The local time the handlers and the map read: getcurtime(), unless the state is held at a moment
    // of a recording (a rewind or a replay replays each message at its arrival time).
    double localTime() const;
    void holdClockAt(double localTime)
    {
        m_clockHeld = true;
        m_heldTime = localTime;
    }
    void releaseClock() { m_clockHeld = false; }
    bool isClockHeld() const { return m_clockHeld; }

    // The display form of a name: unchanged up to 15 UTF-16 units, else its first 12 and "...".
    static QString shortName(const QString& name);

private:
    std::unique_ptr<CWavOut> makeWavOut(int slot) const;
    void retire(std::unique_ptr<CWavOut> output);
    void pruneRetired();

    Variant m_variant;
    VoiceDecoderPool* m_pool = nullptr;            // not owned
    IWavOutListener* m_wavOutListener = nullptr;   // not owned
    SoundDeviceFactory* m_deviceFactory = nullptr; // not owned
    VoiceStartQueue* m_startQueue = nullptr;       // not owned
    bool m_clockHeld = false;
    double m_heldTime = 0.0;
};
