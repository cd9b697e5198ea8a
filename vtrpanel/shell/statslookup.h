#pragma once

#include <QString>
#include <QUrl>

// The outside stats service: which of its pages lists a game server, and where that page says the
// server's own stats site is.
namespace StatsLookup {

// The server list search for one game server, "<base>/gameservers?..." with the address and game port as
// filter; an invalid URL when the base is not a web address.
QUrl searchUrl(const QUrl& serviceBase, const QString& address, int gamePort);

// The stats site named by a search result page: the text between "<small>Webpage:</small>&nbsp;<a
// href=\"http://" and the next "\" title" after it, without the scheme. False, and the address left alone,
// when either marker is missing.
bool parseStatsPage(const QString& body, QString* statsAddress);

} // namespace StatsLookup
