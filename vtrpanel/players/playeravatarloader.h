#pragma once

#include "guardedfetch.h"
#include "playeravatarlocator.h"

#include "playeravatarcache.h"

#include <QObject>
#include <QPixmap>

// Fetches one player's avatar picture: the locator finds its address in the player's profile, then the
// picture is read (at most 1 MiB, bounded in time). A profile that names no picture gives our own default
// picture, which is not fetched. Deletes itself once it has reported.
class PlayerAvatarLoader : public QObject
{
    Q_OBJECT

public:
    // Avatars are small; a picture larger than this on either side is refused undecoded.
    static constexpr int kMaxSide = 512;

    // `fetch` is not owned and outlives the loader (the cache owns both).
    PlayerAvatarLoader(quint64 steamId, GuardedFetch* fetch, const PlayerAvatarCache::Limits& limits,
                       QObject* parent = nullptr);

    // Valid after avatarLoadComplete(false).
    const QPixmap& picture() const { return m_picture; }

signals:
    void avatarLoadComplete(bool error);

public slots:
    void load();

private slots:
    void avatarUrlFound(const QString& url);

private:
    void avatarLoaded(bool ok, const QByteArray& body);
    void complete(bool error);

    quint64 m_steamId;
    GuardedFetch* m_fetch; // not owned
    GuardedFetch::Limits m_pictureLimits;
    PlayerAvatarLocator m_locator;
    QPixmap m_picture;
};
