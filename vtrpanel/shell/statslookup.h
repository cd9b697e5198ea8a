#pragma once

#include <QString>
#include <QUrl>

// The outside stats service: which of its pages lists a game server, and where that page says the
// server's own stats site is.
namespace StatsLookup {

// The server list search for one game server, "<base>/gameservers?..." with the address and game port as
// filter; an invalid URL when the base is not a web address.
QUrl searchUrl(const QUrl& serviceBase, const QString& address, int gamePort);

// The most of a search result page that is read.
constexpr qint64 kMaxPageBytes = 1024 * 1024;

// The stats site named by a search result page: the text between "<small>Webpage:</small>&nbsp;<a
// href=\"http://" and the next "\" title" after it, without the scheme. False, and the address left alone,
// when either marker is missing or the text is not a plain host name (one trailing '/' is dropped): the page
// comes from outside, and the address ends up in a link the user opens.
bool parseStatsPage(const QString& body, QString* statsAddress);
// Letters, digits, '-' and '.', at most 253 characters, not starting with '-' or '.'.
bool isHostName(const QString& text);

// The player's page on the server's stats site, always over https: "/search?q=<STEAM_0
// id>&si=uniqueid&rc=all"; invalid when the address is not a host name.
QUrl playerStatsUrl(const QString& statsAddress, const QString& steamIdText);

} // namespace StatsLookup
