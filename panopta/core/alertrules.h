#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <deque>

class QSettings;

// When the monitor tells someone about a server, so that a long night of trouble is a handful of alerts
// and not a flood: down for longer than a set time → one; back up after that → one; dropping again and
// again → one "flapping" alert and then quiet; a refused login → one until a login works again; a changed
// certificate → one for each certificate refused; a watched player joining → one each time. Times are passed
// in (milliseconds of a steady clock), so the rules are tested without waiting.
class AlertRules
{
public:
    struct Thresholds
    {
        int downAfterSeconds = 60;
        int flappingDrops = 3;
        int flappingWindowSeconds = 10 * 60;
        int flappingQuietSeconds = 30 * 60;

        // Group "alerts" of the monitor's settings; keys named as the fields, missing or invalid ones
        // keep their defaults.
        static Thresholds fromSettings(QSettings& settings);
    };

    enum class Kind
    {
        Up,
        Down,
        Refused,
        Flapping,
        WatchedPlayer,
        // A refusal too (logged as "refused"): the server presented another certificate than the pinned one.
        CertificateChanged,
    };

    // Why an attempt was refused rather than merely failed.
    enum class Refusal
    {
        None,
        Login,       // the user name and password were not accepted (or could not be sent)
        Certificate, // the certificate is not the pinned one
    };

    struct Alert
    {
        QString server; // the saved entry's name
        Kind kind = Kind::Down;
        // Down: why it failed; Refused and CertificateChanged: the refusal; WatchedPlayer: the player's name.
        QString detail;
        QString steamId;      // WatchedPlayer only
        QString fingerprint;  // CertificateChanged: the certificate presented
        qint64 downForMs = 0; // Down and Up: how long it was (or is) down
    };

    // "up", "down", "refused" (both refusals), "flapping", "watched-player"
    static QString eventName(Kind kind);

    AlertRules() = default;
    explicit AlertRules(const Thresholds& thresholds) : m_thresholds(thresholds) {}
    const Thresholds& thresholds() const { return m_thresholds; }
    void setThresholds(const Thresholds& thresholds) { m_thresholds = thresholds; }

    // A server being watched from now on; it counts as down until it logs in (from now, but said only
    // once an attempt has failed). `id` tells servers of the same name apart.
    void track(quintptr id, const QString& name, qint64 now);
    void rename(quintptr id, const QString& name);
    void forget(quintptr id);

    QVector<Alert> loggedIn(quintptr id, qint64 now);
    // An attempt or session ended without a session; `reason` is the failure in a few words. A refused
    // certificate comes with the fingerprint presented.
    QVector<Alert> failed(quintptr id, Refusal refusal, const QString& reason, qint64 now,
                          const QString& fingerprint = QString());
    QVector<Alert> watchedPlayerJoined(quintptr id, const QString& player, const QString& steamId);
    // Servers that have now been down for longer than the set time.
    QVector<Alert> poll(qint64 now);

private:
    struct Track
    {
        QString name;
        bool up = false;
        qint64 downSince = 0;
        QString reason;
        bool downAlerted = false;    // this outage has had its down alert
        bool attemptFailed = false;  // an attempt of this outage has ended, so its reason is known
        bool refused = false;        // this outage is a refusal, which has its own alert
        bool refusedAlerted = false; // login refused since the last login, and said so
        QString refusedFingerprint;  // the changed certificate refused since the last login, and said so
        std::deque<qint64> drops;    // when sessions ended, within the flapping window
        qint64 quietUntil = 0;
    };

    QHash<quintptr, Track> m_tracks;
    Thresholds m_thresholds;
};
