/*
 * Sorts ping answers into a ring of buckets per server and reads the ring back as an ordered
 * series. Old slots are not cleared as time passes, so each bucket carries its absolute number,
 * and record and points compare that number to tell a current slot from one a day or more old.
 * save writes the used buckets and load puts each back in the slot its number gives.
 */
#include "serverhistory.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr quint32 kMagic = 0x76744832; // "vtH2"

} // namespace

void ServerHistory::record(const QString& key, int players, double pingMs, const QDateTime& now)
{
    auto it = m_servers.find(key);
    if (it == m_servers.end()) {
        // When the table is full, servers already in it go on being recorded and new ones are
        // ignored until retain makes room.
        if (m_servers.size() >= kMaxServers)
            return;
        it = m_servers.insert(key, Ring(kBuckets));
    }
    const qint64 bucket = bucketOf(now);
    // At 1700000100 s the bucket is 5666667 and its slot 267; a day later bucket 5666955 falls on
    // slot 267 again.
    Bucket& b = (*it)[int(bucket % kBuckets)];
    if (b.bucket != bucket)
        b = Bucket{bucket, 0, 0, 0};
    b.players = uint16_t(std::clamp(std::max(players, int(b.players)), 0, 0xffff));
    // Sum and count stop together at 65535 answers, so the mean stays that of the answers counted.
    if (b.answers < 0xffff) {
        b.pingSumTenths += uint32_t(std::clamp(pingMs, 0.0, 60000.0) * 10.0 + 0.5);
        ++b.answers;
    }
}

QVector<ServerHistory::Point> ServerHistory::points(const QString& key, const QDateTime& now) const
{
    QVector<Point> out;
    const auto it = m_servers.constFind(key);
    if (it == m_servers.constEnd())
        return out;
    const qint64 newest = bucketOf(now);
    for (qint64 bucket = newest - kBuckets + 1; bucket <= newest; ++bucket) {
        const Bucket& b = it->at(int(((bucket % kBuckets) + kBuckets) % kBuckets));
        // An unused slot has number -1 and no answers; the second test also keeps the division
        // from dividing by zero.
        if (b.bucket == bucket && b.answers > 0)
            out.append(Point{bucket, b.players, double(b.pingSumTenths) / 10.0 / b.answers});
    }
    return out;
}

void ServerHistory::retain(const QStringList& keep)
{
    for (auto it = m_servers.begin(); it != m_servers.end();) {
        if (keep.contains(it.key()))
            ++it;
        else
            it = m_servers.erase(it);
    }
}

bool ServerHistory::save(const QString& fileName) const
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // The old file stays as it was unless commit succeeds.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_15);
    out << kMagic << quint32(m_servers.size());
    for (auto it = m_servers.constBegin(); it != m_servers.constEnd(); ++it) {
        out << it.key();
        quint32 used = 0;
        for (const Bucket& b : *it)
            used += b.bucket >= 0;
        out << used;
        for (const Bucket& b : *it) {
            if (b.bucket >= 0)
                out << b.bucket << b.players << b.pingSumTenths << b.answers;
        }
    }
    return out.status() == QDataStream::Ok && file.commit();
}

bool ServerHistory::load(const QString& fileName)
{
    m_servers.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0, servers = 0;
    in >> magic >> servers;
    if (magic != kMagic || servers > quint32(kMaxServers))
        return false;
    for (quint32 s = 0; s < servers && in.status() == QDataStream::Ok; ++s) {
        QString key;
        quint32 used = 0;
        in >> key >> used;
        if (used > quint32(kBuckets))
            break;
        Ring ring(kBuckets);
        for (quint32 i = 0; i < used; ++i) {
            Bucket b;
            in >> b.bucket >> b.players >> b.pingSumTenths >> b.answers;
            if (b.bucket >= 0)
                ring[int(b.bucket % kBuckets)] = b;
        }
        m_servers.insert(key, ring);
    }
    // A file cut short ends here, and the servers already read are dropped too.
    if (in.status() != QDataStream::Ok) {
        m_servers.clear();
        return false;
    }
    return true;
}
