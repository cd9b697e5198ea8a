#include "playeravatarloader.h"

#include "guardedfetch.h"
#include "playeravatarcache.h"

#include <QUrl>

PlayerAvatarLoader::PlayerAvatarLoader(quint64 steamId, GuardedFetch* fetch,
                                       const PlayerAvatarCache::Limits& limits, QObject* parent)
    : QObject(parent), m_steamId(steamId), m_fetch(fetch), m_pictureLimits(limits.picture),
      m_locator(steamId, fetch, limits.profile)
{
    connect(&m_locator, &PlayerAvatarLocator::avatarFound, this, &PlayerAvatarLoader::avatarUrlFound);
}

void PlayerAvatarLoader::load()
{
    m_locator.find();
}

void PlayerAvatarLoader::avatarUrlFound(const QString& url)
{
    if (url.isEmpty()) {
        m_picture = PlayerAvatarCache::defaultAvatar();
        complete(false);
        return;
    }
    const quint64 id = m_fetch->get(QUrl(url, QUrl::StrictMode), m_pictureLimits, this,
                                    [this](const GuardedFetch::Result& r) { avatarLoaded(r.ok, r.body); });
    // An address we may not fetch (plain http, another scheme) is one the profile should not have named.
    if (id == 0) {
        m_picture = PlayerAvatarCache::defaultAvatar();
        complete(false);
    }
}

void PlayerAvatarLoader::avatarLoaded(bool ok, const QByteArray& body)
{
    if (ok && !m_picture.loadFromData(body))
        ok = false;
    complete(!ok);
}

void PlayerAvatarLoader::complete(bool error)
{
    emit avatarLoadComplete(error);
    deleteLater();
}
