#pragma once

#include <QString>
#include <QUrl>

// Where the console keeps what it remembers, and the outside services it talks to.
namespace ConsoleSettings {

constexpr char kOrganization[] = "Vantor";
constexpr char kApplication[] = "Zodizi Rovav";

// The outside services are keys of the group "settings", read at each use. A value holds the scheme and the
// host (and may hold a port): the defaults use https, a test points them at a local server.
constexpr char kStatsServiceHostKey[] = "statsServiceHost";
constexpr char kStatsServiceHostDefault[] = "https://www.gameme.com";
constexpr char kProductSiteHostKey[] = "productSiteHost";
constexpr char kProductSiteHostDefault[] = "https://vantor.example.org";

// The stored or default base address; an invalid URL when it is not http or https.
QUrl statsServiceBase();
QUrl productSiteBase();

// Only web addresses are ever opened or fetched.
bool isWebUrl(const QUrl& url);

} // namespace ConsoleSettings
