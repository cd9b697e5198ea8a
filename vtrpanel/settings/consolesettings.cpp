/*
 * Reads the base addresses of the outside services from QSettings and builds profile links from
 * them. The four base functions hand their key and default to readBase(), which turns whatever
 * isWebUrl() rejects into an invalid URL. profileUrl() passes that invalidity on, so checking its
 * result is enough.
 */
#include "consolesettings.h"

#include <QSettings>

namespace ConsoleSettings {

namespace {

QUrl readBase(const char* key, const char* fallback)
{
    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    const QUrl url(
        s.value(QStringLiteral("settings/") + QLatin1String(key), QLatin1String(fallback)).toString(),
        QUrl::StrictMode);
    return isWebUrl(url) ? url : QUrl();
}

} // namespace

QUrl statsServiceBase()
{
    return readBase(kStatsServiceHostKey, kStatsServiceHostDefault);
}

QUrl productSiteBase()
{
    return readBase(kProductSiteHostKey, kProductSiteHostDefault);
}

QUrl steamCommunityBase()
{
    return readBase(kSteamCommunityHostKey, kSteamCommunityHostDefault);
}

QUrl backpackBase()
{
    return readBase(kBackpackHostKey, kBackpackHostDefault);
}

QUrl profileUrl(const QUrl& base, quint64 steamId, bool xml)
{
    if (!isWebUrl(base))
        return QUrl();
    QUrl url = base;
    QString path = url.path();
    // Drops one closing slash, so that a base ending in "/" does not give "//profiles/".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/profiles/") + QString::number(steamId));
    // A null string removes any query the base carried.
    url.setQuery(xml ? QStringLiteral("xml=1") : QString());
    return url;
}

bool isWebUrl(const QUrl& url)
{
    // QUrl stores the scheme in lower case, so "HTTPS" matches too.
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace ConsoleSettings
