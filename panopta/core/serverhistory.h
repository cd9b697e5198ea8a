#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

// The last 24 hours of each server's players and ping, in five-minute buckets: at most kBuckets per
// server and kMaxServers servers, so it stays a few megabytes however long the monitor runs. Kept across
// runs in a file of the monitor's own.
class ServerHistory
{
public:
    static constexpr int kBucketSeconds = 5 * 60;
    static constexpr int kBuckets = 24 * 60 * 60 / kBucketSeconds; // 288
    static constexpr int kMaxServers = 5000;

    struct Point
    {
        qint64 bucket = 0; // seconds since the epoch / kBucketSeconds
        int players = 0;   // the most seen in the bucket
        double pingMs = 0; // the mean of the answers in it
    };

    // One ping answer of the server known by `key` (its saved address and name) at `now`.
    void record(const QString& key, int players, double pingMs, const QDateTime& now);
    // The buckets of the 24 hours before `now`, oldest first; buckets without an answer are left out.
    QVector<Point> points(const QString& key, const QDateTime& now) const;
    // Forgets every server whose key is not in `keep` (removed from the saved list).
    void retain(const QStringList& keep);
    int serverCount() const { return int(m_servers.size()); }

    bool save(const QString& fileName) const;
    // Replaces what is held; false (and nothing held) when the file is missing or damaged.
    bool load(const QString& fileName);

    static qint64 bucketOf(const QDateTime& time) { return time.toSecsSinceEpoch() / kBucketSeconds; }

private:
    struct Bucket
    {
        qint64 bucket = -1;
        uint16_t players = 0;
        uint32_t pingSumTenths = 0; // tenths of a millisecond; mean = sum / answers
        uint16_t answers = 0;
    };
    using Ring = QVector<Bucket>; // kBuckets, indexed by bucket % kBuckets

    QHash<QString, Ring> m_servers;
};
