/*
 * Builds the whole text for one scrape from the list of servers, keeping nothing between calls.
 * The names are made unique first; then each family is written with its header followed by its
 * samples. Names and servers are matched by position, so both lists must keep the same order and
 * length throughout render().
 */
#include "monitormetrics.h"

#include "prometheustext.h"
#include "server.h"

#include <QHash>
#include <QStringList>

namespace monitormetrics {

namespace {

// Returns one name per server in the order given, counting how often each saved name has come by:
// "A", "B", "A" gives "A", "B", "A (2)".
QStringList uniqueNames(const QList<Server*>& servers)
{
    QStringList names;
    QHash<QString, int> seen;
    names.reserve(servers.size());
    for (const Server* server : servers) {
        const QString name = server->savedName();
        const int n = ++seen[name];
        names.append(n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n));
    }
    return names;
}

} // namespace

QByteArray render(const QList<Server*>& servers)
{
    const QStringList names = uniqueNames(servers);
    PrometheusText out;
    // Writes the header once and then one sample per server, as the format wants a family's
    // samples together under one header. `value` takes a server and returns the number, so a new
    // per-server figure needs just another call.
    const auto each = [&](const char* name, const char* type, const char* help, auto&& value) {
        out.family(name, type, help);
        for (int i = 0; i < servers.size(); ++i)
            out.sample(name, {{"server", names.at(i)}}, value(*servers.at(i)));
    };
    each("vtr_server_up", "gauge", "1 while logged in to the server, 0 otherwise.",
         [](const Server& s) { return double(s.isLoggedIn() ? 1 : 0); });
    each("vtr_server_players", "gauge", "Players on the server at the last ping answer.",
         [](const Server& s) { return double(s.players()); });
    each("vtr_server_max_players", "gauge", "Player limit of the server at the last ping answer.",
         [](const Server& s) { return double(s.maxplayers()); });
    // lastPing() is in milliseconds and the series in seconds: 50 ms is written as 0.05.
    each("vtr_server_ping_seconds", "gauge", "Round trip of the last answered ping.",
         [](const Server& s) { return s.lastPing() / 1000.0; });
    each("vtr_server_talking_players", "gauge", "Players whose voice is playing now.",
         [](const Server& s) { return double(s.talkingPlayers()); });

    // Written out by hand because `each` sets the server label alone. A sample's value can only be
    // a number, so the texts travel as labels on a constant 1.
    out.family("vtr_server_info", "gauge", "Game and map of the server; the value is always 1.");
    for (int i = 0; i < servers.size(); ++i) {
        const Server& s = *servers.at(i);
        out.sample("vtr_server_info",
                   {{"server", names.at(i)},
                    {"game", QString::fromLatin1(s.state.gameDir)},
                    {"map", QString::fromLatin1(s.state.mapName)}},
                   1.0);
    }

    each("vtr_chat_lines_total", "counter", "Player chat lines received since the monitor started.",
         [](const Server& s) { return s.chatLines(); });
    each("vtr_login_failures_total", "counter", "Refused logins since the monitor started.",
         [](const Server& s) { return s.loginFailures(); });
    each("vtr_reconnects_total", "counter", "Connection attempts after the first since the monitor started.",
         [](const Server& s) { return s.reconnects(); });

    // One sample without labels, there even when no server is watched: it then says 0, while the
    // families above have headers and no samples.
    out.family("vtr_monitor_servers", "gauge", "Servers the monitor watches.");
    out.sample("vtr_monitor_servers", {}, double(servers.size()));
    return out.text();
}

} // namespace monitormetrics
