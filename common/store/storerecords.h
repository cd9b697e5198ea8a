#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVector>

// The plain records the player store takes and gives. Times are UTC; a SteamID is the 64-bit value.

enum class PlayerFlag
{
    None = 0,
    Watch = 1,
    Suspect = 2,
    Trusted = 3,
};

// "none", "watch", "suspect", "trusted": the words of the JSON files and the command line.
QString flagWord(PlayerFlag flag);
// None for anything else.
PlayerFlag flagFromWord(const QString& word);

// A player seen on a server: what a join or a player update tells.
struct SeenPlayer
{
    quint64 steamId = 0;
    QString name;
    QString address;    // dotted IPv4, without port; empty when unknown
    QString server;     // the server's address, "host:port"
    QString serverName; // the server's own name when known
    QString game;       // game folder ("tf", "cstrike", …)
    QDateTime when;     // invalid = now
};

struct NameRecord
{
    QString name;
    QDateTime firstSeen;
    QDateTime lastSeen;
};

struct AddressRecord
{
    QString address;
    QDateTime firstSeen;
    QDateTime lastSeen;
};

struct SessionRecord
{
    QString server;
    QString serverName;
    QString game;
    QDateTime from;
    QDateTime to; // invalid while the session is open (or ended without a leave being seen)
};

// What an administrator did through our programs.
struct ActionRecord
{
    quint64 steamId = 0; // 0 for a server-wide action (map change, rcon)
    QString playerName;  // the player's name at the time
    QString admin;       // the administrator's login name
    QDateTime when;      // invalid = now
    QString server;
    QString serverName;
    QString kind;    // "kick", "ban", "gag", "ungag", "team", "map", "rcon", "unban", …
    QString detail;  // ban type/duration/reason, new team, map name, the rcon command (passwords masked)
    QString result;  // what the server answered; may follow later through setActionResult
    quint64 ref = 0; // the store's own key of the action; set by recordAction
};

struct NoteRecord
{
    qint64 id = 0;
    quint64 steamId = 0;
    QString author;
    QDateTime created;
    QDateTime edited; // invalid until edited
    QString text;
};

struct BanRecord
{
    qint64 id = 0;
    quint64 steamId = 0; // 0 for a ban of an address only
    QString address;     // the banned address for an address ban
    QString playerName;
    QString admin;
    QDateTime when; // invalid = now
    QString server;
    QString serverName;
    bool byAddress = false;
    int minutes = 0; // 0 = permanent
    QString reason;
    QDateTime ends;     // invalid = permanent; computed from when + minutes
    QDateTime liftedAt; // invalid while in force
    QString liftedBy;

    bool isPermanent() const { return minutes <= 0; }
    bool inForce(const QDateTime& now) const { return !liftedAt.isValid() && (isPermanent() || ends > now); }
};

struct ChatRecord
{
    qint64 id = 0;
    quint64 steamId = 0; // 0 = no player spoke (console, unattributed) or admin chat
    QString name;        // who spoke: the player's name, or the admin's for admin chat
    QString server;
    QString serverName;
    QDateTime when; // invalid = now
    bool adminChat = false;
    bool team = false;
    bool dead = false;
    QString text;
};

// One line of a search result.
struct PlayerSummary
{
    quint64 steamId = 0;
    QString lastName;
    QStringList otherNames; // most recent first, the last name not repeated
    QDateTime firstSeen;
    QDateTime lastSeen;
    int seenCount = 0; // sessions recorded
    PlayerFlag flag = PlayerFlag::None;
};

// Everything the store holds about one player. found is false when the store has never seen them.
struct PlayerHistory
{
    bool found = false;
    PlayerSummary summary;
    QString flagBy;
    QDateTime flagAt;
    QVector<NameRecord> names;        // most recent first
    QVector<AddressRecord> addresses; // most recent first
    QVector<SessionRecord> sessions;  // most recent first, at most 500
    QVector<ActionRecord> actions;    // most recent first
    QVector<NoteRecord> notes;        // oldest first
    QVector<BanRecord> bans;          // most recent first
};

// What the players table and the tooltip show beside a live player.
struct PlayerMark
{
    quint64 steamId = 0;
    PlayerFlag flag = PlayerFlag::None;
    int seenCount = 0;
    QDateTime firstSeen;
    QString lastNote; // text of the newest note, empty when none
    QString lastNoteAuthor;
    QString lastActionKind; // the newest action on them ("kick", …), empty when none
    QString lastActionAdmin;
    QDateTime lastActionAt;
    QStringList otherNames; // most recent first
};
bool operator==(const PlayerMark& a, const PlayerMark& b);
inline bool operator!=(const PlayerMark& a, const PlayerMark& b)
{
    return !(a == b);
}

using PlayerSummaryList = QVector<PlayerSummary>;
using ChatRecordList = QVector<ChatRecord>;
using BanRecordList = QVector<BanRecord>;
using PlayerMarkMap = QHash<quint64, PlayerMark>;

Q_DECLARE_METATYPE(PlayerFlag)
Q_DECLARE_METATYPE(PlayerSummary)
Q_DECLARE_METATYPE(PlayerHistory)
Q_DECLARE_METATYPE(ChatRecord)
Q_DECLARE_METATYPE(BanRecord)
Q_DECLARE_METATYPE(PlayerMark)
