/*
 * Answers requests for avatars from memory and starts lookups for those it lacks. A request is
 * tested against the stored pictures, the lookups in progress, the recent failures and the user's
 * consent, in that order. Each lookup has its own loader and ends in loaded, which files the
 * result before it signals.
 */
#include "playeravatarcache.h"

#include "guardedfetch.h"
#include "playeravatarloader.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <utility>

PlayerAvatarCache::PlayerAvatarCache(QObject* parent)
    : QObject(parent), m_fetch(new GuardedFetch(kConcurrentLookups, this)),
      m_consent(new PlayerAvatarConsent(qobject_cast<QWidget*>(parent), this)),
      m_clock([] { return QDeadlineTimer::current(Qt::PreciseTimer).deadline(); })
{
    connect(m_consent, &PlayerAvatarConsent::answered, this, &PlayerAvatarCache::consentAnswered);
}

PlayerAvatarCache::~PlayerAvatarCache() = default;

// The pointer leads into the hash and may dangle after the next insertion or removal, so use it at
// once and do not keep it.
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
        // Sent from the event loop, so that the signal arrives after request has returned.
        QTimer::singleShot(0, this, [this, steamId]() { emit avatarReady(steamId, false); });
        return;
    }
    if (m_loading.contains(steamId) || m_awaitingConsent.contains(steamId))
        return;
    const auto failed = m_failedAt.constFind(steamId);
    // A failure at 5000 ms is repeated as a failure up to 64999; from 65000 on a new lookup may
    // start.
    if (failed != m_failedAt.constEnd() && m_clock() - *failed < kRetryAfterMs) {
        QTimer::singleShot(0, this, [this, steamId]() { emit avatarReady(steamId, true); });
        return;
    }
    switch (m_consent->ask()) {
    case PlayerAvatarConsent::Answer::Yes:
        start(steamId);
        break;
    case PlayerAvatarConsent::Answer::No:
        QTimer::singleShot(0, this, [this, steamId]() { emit avatarReady(steamId, true); });
        break;
    case PlayerAvatarConsent::Answer::Pending:
        m_awaitingConsent.insert(steamId);
        break;
    }
}

void PlayerAvatarCache::consentAnswered(bool yes)
{
    // The set is emptied first, so a listener that calls request again does not change the set
    // being walked.
    const QSet<quint64> waiting = std::exchange(m_awaitingConsent, {});
    for (const quint64 steamId : waiting) {
        if (yes)
            start(steamId);
        else
            emit avatarReady(steamId, true);
    }
}

void PlayerAvatarCache::start(quint64 steamId)
{
    m_loading.insert(steamId);
    ++m_lookupsStarted;
    auto* loader = new PlayerAvatarLoader(steamId, m_fetch, m_limits, this);
    connect(loader, &PlayerAvatarLoader::avatarLoadComplete, this,
            [this, steamId, loader](bool error) { loaded(steamId, error, loader->picture()); });
    loader->load();
}

void PlayerAvatarCache::loaded(quint64 steamId, bool error, const QPixmap& picture)
{
    m_loading.remove(steamId);
    // Players come and go for hours: past the limit some other entry makes room (the hash keeps no age).
    if (error) {
        // Dropping a failure only means that this player may be tried again sooner.
        if (m_failedAt.size() >= kMaxPictures)
            m_failedAt.erase(m_failedAt.begin());
        m_failedAt.insert(steamId, m_clock());
    } else {
        m_failedAt.remove(steamId);
        if (m_pictures.size() >= kMaxPictures)
            m_pictures.erase(m_pictures.begin());
        m_pictures.insert(steamId, picture);
    }
    emit avatarReady(steamId, error);
}
