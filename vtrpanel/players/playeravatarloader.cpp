/*
 * Runs one avatar lookup in two steps: the locator reports an address, then the shared
 * GuardedFetch reads the picture, which is decoded only after its size is checked. The paths meet
 * in complete(), which reports and then schedules deletion, so load() is meant to be called once
 * per object.
 */
#include "playeravatarloader.h"

#include "guardedfetch.h"
#include "playeravatarcache.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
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
    // Strict mode leaves a malformed address invalid instead of repairing it.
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
    if (ok) {
        // A small file can claim a huge picture; its size is read before anything is decoded.
        QBuffer buffer;
        buffer.setData(body);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const QImage image =
            size.isValid() && !size.isEmpty() && size.width() <= kMaxSide && size.height() <= kMaxSide
                ? reader.read()
                : QImage();
        // False for a refused size as well as for broken data: 512 x 512 is decoded, 513 x 10 is
        // not. A format that cannot tell its size beforehand is refused too.
        ok = !image.isNull();
        if (ok)
            m_picture = QPixmap::fromImage(image);
    }
    complete(!ok);
}

void PlayerAvatarLoader::complete(bool error)
{
    // The cache copies the picture during this signal, so deletion must come after it. It is
    // deferred because the caller may be a callback or a signal of the loader's own locator.
    emit avatarLoadComplete(error);
    deleteLater();
}
