/*
 * Decides which events are worth an alert, without a clock or timer of its own: callers pass the
 * time in milliseconds, from one steady clock. Each server has a Track that loggedIn and failed
 * switch between up and down, while poll reports outages that have lasted long enough. Flags in
 * the Track keep an alert from being repeated on each retry or poll, and the next login clears
 * them.
 */
#include "alertrules.h"

#include <QSettings>

namespace {

// A missing, non-numeric, zero or negative value gives the fallback, so a threshold read here is
// at least 1 as long as its default is.
int positiveSetting(QSettings& settings, const char* key, int fallback)
{
    bool ok = false;
    const int value = settings.value(QLatin1String(key)).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

AlertRules::Thresholds AlertRules::Thresholds::fromSettings(QSettings& settings)
{
    Thresholds t;
    settings.beginGroup(QStringLiteral("alerts"));
    t.downAfterSeconds = positiveSetting(settings, "downAfterSeconds", t.downAfterSeconds);
    t.flappingDrops = positiveSetting(settings, "flappingDrops", t.flappingDrops);
    t.flappingWindowSeconds = positiveSetting(settings, "flappingWindowSeconds", t.flappingWindowSeconds);
    t.flappingQuietSeconds = positiveSetting(settings, "flappingQuietSeconds", t.flappingQuietSeconds);
    settings.endGroup();
    return t;
}

QString AlertRules::eventName(Kind kind)
{
    switch (kind) {
    case Kind::Up:
        return QStringLiteral("up");
    case Kind::Down:
        return QStringLiteral("down");
    case Kind::Refused:
    case Kind::CertificateChanged:
        return QStringLiteral("refused");
    case Kind::Flapping:
        return QStringLiteral("flapping");
    case Kind::WatchedPlayer:
        return QStringLiteral("watched-player");
    }
    return QString();
}

void AlertRules::track(quintptr id, const QString& name, qint64 now)
{
    Track track;
    track.name = name;
    track.downSince = now;
    // Inserting under an id already present replaces its Track, and with it the history of drops
    // and alerts.
    m_tracks.insert(id, track);
}

void AlertRules::rename(quintptr id, const QString& name)
{
    const auto it = m_tracks.find(id);
    if (it != m_tracks.end())
        it->name = name;
}

void AlertRules::forget(quintptr id)
{
    m_tracks.remove(id);
}

QVector<AlertRules::Alert> AlertRules::loggedIn(quintptr id, qint64 now)
{
    QVector<Alert> alerts;
    const auto it = m_tracks.find(id);
    if (it == m_tracks.end() || it->up)
        return alerts;
    Track& t = *it;
    // Only an outage that was told is told to be over; a short one stays unsaid.
    if (t.downAlerted)
        alerts.append(Alert{t.name, Kind::Up, QString(), QString(), QString(), now - t.downSince});
    // The drops and quietUntil are left alone on purpose of the count: flapping spans several
    // logins, and clearing them here would forget each drop before the next.
    t.up = true;
    t.downAlerted = false;
    t.attemptFailed = false;
    t.refused = false;
    t.refusedAlerted = false;
    t.refusedFingerprint.clear();
    t.reason.clear();
    return alerts;
}

QVector<AlertRules::Alert> AlertRules::failed(quintptr id, Refusal refusal, const QString& reason, qint64 now,
                                              const QString& fingerprint)
{
    QVector<Alert> alerts;
    const auto it = m_tracks.find(id);
    if (it == m_tracks.end())
        return alerts;
    Track& t = *it;
    t.reason = reason;
    // Follows the latest failure only. A timeout after a refusal clears it, so poll may then
    // report the server down, while refusedAlerted stays set until a login.
    t.refused = refusal != Refusal::None;
    t.attemptFailed = true;
    // Only the first failure after a login is a drop. Further failed retries leave downSince
    // alone, so the outage is measured from its beginning.
    if (t.up) {
        t.up = false;
        t.downSince = now;
        const qint64 window = qint64(m_thresholds.flappingWindowSeconds) * 1000;
        t.drops.push_back(now);
        // A drop exactly one window old no longer counts: with a window of 600 s, one at 0 ms is
        // kept at 599,999 and removed at 600,000.
        while (!t.drops.empty() && t.drops.front() <= now - window)
            t.drops.pop_front();
        // Drops are still collected during the quiet time, so the first one after it can raise the
        // alert at once if enough lie within the window.
        if (int(t.drops.size()) >= m_thresholds.flappingDrops && now >= t.quietUntil) {
            alerts.append(Alert{t.name, Kind::Flapping, reason, QString(), QString(), 0});
            t.quietUntil = now + qint64(m_thresholds.flappingQuietSeconds) * 1000;
            t.drops.clear();
        }
    }
    if (refusal == Refusal::Login && !t.refusedAlerted) {
        t.refusedAlerted = true;
        alerts.append(Alert{t.name, Kind::Refused, reason, QString(), QString(), 0});
    }
    // Every retry meets the same new certificate: said once. Another one after it is news again.
    if (refusal == Refusal::Certificate && fingerprint != t.refusedFingerprint) {
        // Only the last fingerprint is remembered: A, A, B, A alerts for the first A, for B and
        // for the A after it.
        t.refusedFingerprint = fingerprint;
        alerts.append(Alert{t.name, Kind::CertificateChanged, reason, QString(), fingerprint, 0});
    }
    return alerts;
}

QVector<AlertRules::Alert> AlertRules::watchedPlayerJoined(quintptr id, const QString& player,
                                                           const QString& steamId)
{
    QVector<Alert> alerts;
    const auto it = m_tracks.find(id);
    if (it != m_tracks.end())
        alerts.append(Alert{it->name, Kind::WatchedPlayer, player, steamId, QString(), 0});
    return alerts;
}

QVector<AlertRules::Alert> AlertRules::poll(qint64 now)
{
    QVector<Alert> alerts;
    // Widened before multiplying, because as a 32-bit int the product would overflow from
    // 2,147,484 seconds on.
    const qint64 after = qint64(m_thresholds.downAfterSeconds) * 1000;
    for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it) {
        Track& t = *it;
        // A refused login has had its own alert; while flapping is quiet, so is this. A first attempt
        // still under way has not failed yet, however slow it is.
        if (t.up || t.downAlerted || t.refused || !t.attemptFailed || now - t.downSince < after ||
            now < t.quietUntil)
            continue;
        // Limits an outage to one Down alert and lets loggedIn announce its end. An alert held
        // back by the quiet time still reports the full length: down at 0 s and quiet until 300 s,
        // it comes at the first poll from 300 s on and counts from 0.
        t.downAlerted = true;
        alerts.append(Alert{t.name, Kind::Down, t.reason, QString(), QString(), now - t.downSince});
    }
    return alerts;
}
