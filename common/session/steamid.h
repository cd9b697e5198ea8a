#pragma once

#include <QString>
#include <QtGlobal>

// Text forms of a 64-bit SteamID. Both give "INVALID" for 0, "BOT" for a bot account and the
// plain decimal value for account types other than individual.

// Room for every text either form gives, with its terminator.
constexpr int kSteamIdTextSize = 24;

// "[U:universe:account]", the form the player list and tooltip show.
QString formatSteamId3(quint64 id);
// "STEAM_0:parity:account/2", the form the stats search uses; the leading digit is always 0.
QString formatSteamId2(quint64 id);

// The same into a player's fixed text field, NUL-terminated; they return the length. Player updates
// write these for up to 64 players at a time.
int formatSteamId3(quint64 id, char (&out)[kSteamIdTextSize]);
int formatSteamId2(quint64 id, char (&out)[kSteamIdTextSize]);

// The SteamID a user or another program wrote: the 64-bit decimal value, "[U:1:account]" or
// "STEAM_0:parity:half" (any leading digit); 0 when the text is none of them.
quint64 parseSteamId(const QString& text);
