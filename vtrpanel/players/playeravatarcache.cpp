/*
 * Answers requests for avatar pictures from memory, or starts a PlayerAvatarLoader and stores what
 * it brings. A SteamID moves from m_loading to m_pictures or m_failedAt when its loader reports,
 * and avatarReady is emitted after that move.
 */
#include "playeravatarcache.h"

#include "guardedfetch.h"
#include "playeravatarloader.h"

#include <QDateTime>
#include <QTimer>

PlayerAvatarCache::PlayerAvatarCache(QObject* parent)
    : QObject(parent), m_fetch(new GuardedFetch(kConcurrentLookups, this))
{
}

PlayerAvatarCache::~PlayerAvatarCache() = default;

// The pointer leads into the hash, so it must not be kept across a later insertion or removal
// there.
const QPixmap* PlayerAvatarCache::picture(quint64 steamId) const
{
    const auto it = m_pictures.constFind(steamId);
    return it == m_pictures.constEnd() ? nullptr : &*it;
}

QPixmap PlayerAvatarCache::defaultAvatar()
{
    return QPixmap(QStringLiteral(":/images/images/defaultavatar.png"));
}

void PlayerAvatarCache::request(quint64 steamId)
{
    if (m_pictures.contains(steamId)) {
        // Answered from the event loop, so the signal never arrives while the caller is still
        // inside request().
        QTimer::singleShot(0, this, [this, steamId]() { emit avatarReady(steamId, false); });
        return;
    }
    if (m_loading.contains(steamId))
        return;
    const auto failed = m_failedAt.constFind(steamId);
    // A failure at 1000000 ms blocks new lookups until 1060000 ms; the first request from then on
    // starts one.
    if (failed != m_failedAt.constEnd() && QDateTime::currentMSecsSinceEpoch() - *failed < kRetryAfterMs) {
        QTimer::singleShot(0, this, [this, steamId]() { emit avatarReady(steamId, true); });
        return;
    }
    m_loading.insert(steamId);
    ++m_lookupsStarted;
    auto* loader = new PlayerAvatarLoader(steamId, m_fetch, m_limits, this);
    connect(loader, &PlayerAvatarLoader::avatarLoadComplete, this,
            [this, steamId, loader](bool error) { loaded(steamId, error, loader->picture()); });
    loader->load();
}

void PlayerAvatarCache::loaded(quint64 steamId, bool error, const QPixmap& picture)
{
    // Removed before the signal, so a receiver that calls request() again is not taken for a
    // duplicate.
    m_loading.remove(steamId);
    // Players come and go for hours: past the limit some other entry makes room (the hash keeps no age).
    if (error) {
        if (m_failedAt.size() >= kMaxPictures)
            m_failedAt.erase(m_failedAt.begin());
        m_failedAt.insert(steamId, QDateTime::currentMSecsSinceEpoch());
    } else {
        m_failedAt.remove(steamId);
        if (m_pictures.size() >= kMaxPictures)
            m_pictures.erase(m_pictures.begin());
        m_pictures.insert(steamId, picture);
    }
    emit avatarReady(steamId, error);
}
