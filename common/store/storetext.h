#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The text rules of the player store, shared by writes and searches so both sides agree.
namespace storetext {

// The search form of a name: compatibility-decomposed, accents dropped, case folded. "Ünïcødé" → "unicode".
QString foldName(const QString& name);

// Password values in a console command, masked: "rcon_password hunter2" → "rcon_password ********"; any
// variable whose name holds "password" (sv_password, "rcon_password" "a b"), in each ;-separated command.
QString maskPasswords(const QString& command);

// A SteamID in any of its text forms: the 64-bit number, "[U:1:22202]", "U:1:22202", "STEAM_0:0:11101",
// "STEAM_1:0:11101". 0 when the text is none of them.
quint64 parseSteamId(const QString& text);

// The two text forms of an individual account's SteamID, "[U:1:22202]" and "STEAM_0:0:11101"; the plain
// number for anything else.
QString steamId3Text(quint64 id);
QString steamId2Text(quint64 id);

// An address or the start of one: digits and dots only, at least one dot ("203.0.113.", "10.1").
bool isAddressPrefix(const QString& text);

// A full-text query that matches the text as a phrase of its own: quotes doubled, the whole in quotes.
QString ftsPhrase(const QString& text);
// Every word of the text as a quoted term, space-separated (all must occur). Empty when there are none.
QString ftsAllWords(const QString& text);
// A LIKE pattern that finds the text anywhere: %, _ and \ escaped with \.
QString likeAnywhere(const QString& text);

// A value to bind: a text that is not set goes in as an empty one (the text columns hold no NULL).
QVariant bindable(const QVariant& value);

} // namespace storetext
