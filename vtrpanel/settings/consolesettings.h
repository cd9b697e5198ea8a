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

// The player's pages: profile (and its XML form, which names the avatar picture) and item backpack.
constexpr char kSteamCommunityHostKey[] = "steamCommunityHost";
constexpr char kSteamCommunityHostDefault[] = "https://steamcommunity.com";
constexpr char kBackpackHostKey[] = "backpackHost";
constexpr char kBackpackHostDefault[] = "https://backpack.tf";

// The stored or default base address; an invalid URL when it is not http or https.
QUrl statsServiceBase();
QUrl productSiteBase();
QUrl steamCommunityBase();
QUrl backpackBase();
// base + "/profiles/" + the 64-bit SteamID in decimal (+ "?xml=1" for the XML form); invalid with the base.
QUrl profileUrl(const QUrl& base, quint64 steamId, bool xml = false);

// Only web addresses are ever opened or fetched.
bool isWebUrl(const QUrl& url);

} // namespace ConsoleSettings
