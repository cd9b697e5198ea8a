/*
 * Builds the search address for a game server, picks a host name out of the page text found there,
 * and turns that host into a link for one player. The functions keep no state between calls, so
 * the caller has to hold on to the host name. Failure shows as an invalid QUrl or as false.
 */
#include "statslookup.h"

#include "consolesettings.h"

#include <QUrlQuery>

namespace StatsLookup {

QUrl searchUrl(const QUrl& serviceBase, const QString& address, int gamePort)
{
    if (!ConsoleSettings::isWebUrl(serviceBase))
        return QUrl();
    QUrl url = serviceBase;
    QString path = url.path();
    // Avoids a double slash when the name is added: "/abc/" and "/abc" both give
    // "/abc/gameservers", and an empty path gives "/gameservers".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/gameservers"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("masterlist_order"), QStringLiteral("act_players"));
    query.addQueryItem(QStringLiteral("masterlist_order_type"), QStringLiteral("desc"));
    query.addQueryItem(QStringLiteral("masterlist_filter"),
                       address + QLatin1Char(':') + QString::number(gamePort));
    query.addQueryItem(QStringLiteral("masterlist_filter_type"), QStringLiteral("address"));
    url.setQuery(query);
    return url;
}

bool parseStatsPage(const QString& body, QString* statsAddress)
{
    static const QString first = QStringLiteral("<small>Webpage:</small>&nbsp;<a href=\"http://");
    static const QString second = QStringLiteral("\" title");
    const int begin = body.indexOf(first);
    if (begin < 0)
        return false;
    const int from = begin + first.size();
    const int end = body.indexOf(second, from);
    if (end < 0)
        return false;
    QString address = body.mid(from, end - from);
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    // Checked before the output is written. "abc/" has become "abc" by now and passes, while
    // "abc/x" and "abc:81" fail because '/' and ':' are not allowed.
    if (!isHostName(address))
        return false;
    *statsAddress = address;
    return true;
}

bool isHostName(const QString& text)
{
    if (text.isEmpty() || text.size() > 253 || text.startsWith(QLatin1Char('-')) ||
        text.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Plain ASCII ranges, because QChar::isLetter would also accept accented and non-Latin
        // letters.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

QUrl playerStatsUrl(const QString& statsAddress, const QString& steamIdText)
{
    // An empty address, as when no site was found, ends here too.
    if (!isHostName(statsAddress))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(statsAddress);
    url.setPath(QStringLiteral("/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), steamIdText);
    query.addQueryItem(QStringLiteral("si"), QStringLiteral("uniqueid"));
    query.addQueryItem(QStringLiteral("rc"), QStringLiteral("all"));
    url.setQuery(query);
    return url;
}

} // namespace StatsLookup
