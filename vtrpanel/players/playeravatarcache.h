#pragma once

#include "guardedfetch.h"
#include "playeravatarconsent.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>

#include <functional>

// The players' avatar pictures, kept by SteamID: a slot freed by one player is taken by the next, who must
// not wear the face of the one before. One lookup per player at a time, a few at once in all, and a lookup
// that failed is not tried again for a while, however often the pointer passes over the name. Lives with the
// main window, so pictures outlast the players window and its tooltips. Nothing is fetched before the user
// said yes (PlayerAvatarConsent): lookups asked for meanwhile wait for the answer, a no ends them as failed.
class PlayerAvatarCache : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxPictures = 256;
    static constexpr qint64 kMaxProfileBytes = 256 * 1024;
    static constexpr qint64 kMaxPictureBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kRetryAfterMs = 60000;
    static constexpr int kConcurrentLookups = 3;

    struct Limits
    {
        GuardedFetch::Limits profile{kMaxProfileBytes, kTimeoutMs};
        GuardedFetch::Limits picture{kMaxPictureBytes, kTimeoutMs};
    };

    // A widget parent (the main window) is also the parent of the consent question.
    explicit PlayerAvatarCache(QObject* parent = nullptr);
    ~PlayerAvatarCache() override;

    // The picture of that player, or null.
    const QPixmap* picture(quint64 steamId) const;
    bool isLoading(quint64 steamId) const { return m_loading.contains(steamId); }
    // Starts a lookup unless the picture is here, a lookup for it is under way, or the last one failed not
    // long ago. avatarReady follows in every case but the second, where the running lookup's answer does.
    void request(quint64 steamId);
    // Our own picture for players whose profile names none.
    static QPixmap defaultAvatar();

    GuardedFetch* fetch() const { return m_fetch; }
    const Limits& limits() const { return m_limits; }
    void setLimits(const Limits& limits) { m_limits = limits; }
    int lookupsStarted() const { return m_lookupsStarted; }
    // Milliseconds of a clock that never goes back (the retry block must not end, or last for ever, when
    // the wall clock is set); tests give their own.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    void avatarReady(quint64 steamId, bool error);

private:
    void start(quint64 steamId);
    void consentAnswered(bool yes);
    void loaded(quint64 steamId, bool error, const QPixmap& picture);

    GuardedFetch* m_fetch;          // child
    PlayerAvatarConsent* m_consent; // child
    QSet<quint64> m_awaitingConsent;
    Limits m_limits;
    QHash<quint64, QPixmap> m_pictures;
    Clock m_clock;
    QHash<quint64, qint64> m_failedAt; // ms of m_clock
    QSet<quint64> m_loading;
    int m_lookupsStarted = 0;
};
