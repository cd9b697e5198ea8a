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
    *statsAddress = body.mid(from, end - from);
    return true;
}

} // namespace StatsLookup
