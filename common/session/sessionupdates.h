#pragma once

#include <QString>

class SessionState;
class SVC_AdminDisconnect;
class SVC_AdminUpdate;
class SVC_LogData;
class SVC_MapChange;
class SVC_MapList;
class SVC_MapPlayerUpdate;
class SVC_PlayerChat;
class SVC_PlayerDisconnect;
class SVC_PlayerUpdate;
class SVC_ServerInfo;
class SVC_StatusMessage;
class SVC_VoiceData;

// What each server message does to a session state, shared by the console's and the monitor's handlers:
// the handler decodes, calls one of these, and emits its signals from the result. Each function follows
// the state's variant where the two programs differ. Nothing here allocates unless a text changes.
namespace session {

// Writes the named slots; entries for slots of 128 or more are skipped. Returns the number of slots
// written. The handler emits playerDataUpdated() whatever the count, also for 0.
int applyPlayerUpdate(SessionState& state, const SVC_PlayerUpdate& message);

// Frees the slot. A slot of 128 or more is ignored, as in the player updates: returns false and changes
// nothing. The handler emits playerDataUpdated() either way.
bool applyPlayerDisconnect(SessionState& state, const SVC_PlayerDisconnect& message);

struct ServerInfoResult
{
    bool gameChanged = false;      // the tables were re-selected: emit gameChanged()
    bool startStatsLookup = false; // console: start the stats lookup now (statsLookupStarted is set)
};
// Host name, game directory, limits; the console also stores the game port (0 becomes 27015) and asks for
// the stats lookup once per reset. The handler then emits updatedServerData().
ServerInfoResult applyServerInfo(SessionState& state, const SVC_ServerInfo& message);

// The console's window titles for the state's host name.
QString mainWindowTitle(const SessionState& state);   // "<host> - Vantor Administration Control Panel"
QString statusWindowTitle(const SessionState& state); // "Status: <host>"

struct MapChangeResult
{
    QString oldMap;
    QString newMap;
};
// Stores the map; the handler emits updatedServerData(), then mapChanged(oldMap, newMap).
MapChangeResult applyMapChange(SessionState& state, const SVC_MapChange& message);

enum class ClockStep
{
    Kept,     // the estimate is within the tolerance of the message's game time
    Anchored, // first map update since the reset: anchored without a message
    TooFast,  // re-anchored, the estimate was ahead
    TooSlow,  // re-anchored, the estimate was behind
};
struct MapPlayerUpdateResult
{
    ClockStep clock = ClockStep::Kept;
    double correction = 0.0; // seconds the anchor moved, positive (TooFast and TooSlow)
    // Console, TooFast and TooSlow: the line for the status window's addStatusText, with its "\n".
    QString statusText;
    int playersUpdated = 0;
};
// Keeps the game clock and appends a movement sample for every entry of a slot below 128. No signal
// follows; the map views poll the state.
MapPlayerUpdateResult applyMapPlayerUpdate(SessionState& state, const SVC_MapPlayerUpdate& message);

// Admin slots. false for an admin index of 32 or more: the handler returns false (the connection is
// aborted) and emits nothing; entries before the bad one stay applied. true: emit adminDataUpdated().
bool applyAdminUpdate(SessionState& state, const SVC_AdminUpdate& message);
bool applyAdminDisconnect(SessionState& state, const SVC_AdminDisconnect& message);

// Hands the voice to the slot's output on the state's decoder pool; false when the slot has none (128
// or more, no output or no pool).
bool applyVoiceData(SessionState& state, const SVC_VoiceData& message);
// A player's chat line goes beside their voice for the clip ("name: text"); lines of no player are not kept.
void keepChatForClip(SessionState& state, const SVC_PlayerChat& message);

// The texts the remaining handlers pass on.
QString logText(const SVC_LogData& message);            // UTF-8
QString statusText(const SVC_StatusMessage& message);   // UTF-8, no line end added
int mapListNameCount(const SVC_MapList& message);       // the names read, at most 32
QString mapListName(const SVC_MapList& message, int i); // Latin-1; empty outside 0..count-1

} // namespace session
