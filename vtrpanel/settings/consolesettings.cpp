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

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace ConsoleSettings
