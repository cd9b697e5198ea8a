#pragma once

#include <QString>

class SessionState;

namespace session {

// The player whose name or SteamID (either text form) a line of text shows at `column` (a UTF-16 index into
// the line), or -1. Names are looked for as the views write them (server text on one line); of names that
// overlap there ("Bob" inside "Bobby"), the longest wins. Only players in the session now are found.
int playerAtText(const QString& line, int column, const SessionState& state);

} // namespace session
