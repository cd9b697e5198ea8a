/*
 * Checks the per-server history through its public calls, with fixed times passed in so that no
 * result hangs on the machine's clock. One test records answers and reads back what was merged,
 * aged out or dropped by name. The other saves to a temporary directory, loads into a second
 * object and compares the two, then cuts the file in half.
 */
#include "serverhistory.h"

#include <QTemporaryDir>
#include <QtTest>

// The 24-hour graphs' figures: bounded per server, only the last day, and the same after a restart.
class TstServerHistory : public QObject
{
    Q_OBJECT

private slots:
    void bucketsHoldTheDayAndNoMore();
    void keptAcrossRunsAndDamagedFilesRefused();
};

namespace {

// 5890752 times 300 s, so an answer 60 s later shares its bucket and each step of 300 s opens the
// next one.
const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1767225600); // a bucket boundary

} // namespace

void TstServerHistory::bucketsHoldTheDayAndNoMore()
{
    ServerHistory history;
    // Two answers in one bucket: the most players, the mean ping.
    history.record(QStringLiteral("A"), 10, 20.0, kStart);
    history.record(QStringLiteral("A"), 14, 40.0, kStart.addSecs(60));
    QVector<ServerHistory::Point> points = history.points(QStringLiteral("A"), kStart.addSecs(120));
    QCOMPARE(points.size(), 1);
    QCOMPARE(points.first().players, 14);
    QCOMPARE(points.first().pingMs, 30.0);

    // Two days of answers every five minutes: the last 288 buckets remain, oldest first.
    for (int i = 0; i < 2 * ServerHistory::kBuckets; ++i)
        history.record(QStringLiteral("A"), i % 32, i,
                       kStart.addSecs(qint64(i) * ServerHistory::kBucketSeconds));
    const QDateTime end =
        kStart.addSecs(qint64(2 * ServerHistory::kBuckets - 1) * ServerHistory::kBucketSeconds);
    points = history.points(QStringLiteral("A"), end);
    QCOMPARE(points.size(), ServerHistory::kBuckets);
    // i runs from 0 to 575 and each kept bucket got one answer, so its mean is its own i: 288 to
    // 575 remain. Bucket 0, which also took the two answers above, has aged out.
    QCOMPARE(points.first().pingMs, double(ServerHistory::kBuckets));
    QCOMPARE(points.last().pingMs, double(2 * ServerHistory::kBuckets - 1));
    // A day later with nothing new: nothing left to show.
    QVERIFY(history.points(QStringLiteral("A"), end.addDays(1)).isEmpty());

    history.record(QStringLiteral("B"), 1, 1, end);
    history.retain({QStringLiteral("B")});
    QCOMPARE(history.serverCount(), 1);
    // Asked at end, where A had 288 points above, so age does not explain the empty result.
    QVERIFY(history.points(QStringLiteral("A"), end).isEmpty());
}

void TstServerHistory::keptAcrossRunsAndDamagedFilesRefused()
{
    QTemporaryDir dir;
    // Nothing here creates sub, so save() has to.
    const QString file = dir.filePath(QStringLiteral("sub/history.dat"));
    ServerHistory before;
    for (int i = 0; i < 10; ++i)
        before.record(QStringLiteral("Name|127.0.0.1:2375"), i, 5.5 + i, kStart.addSecs(qint64(i) * 300));
    QVERIFY(before.save(file));
    ServerHistory after;
    QVERIFY(after.load(file));
    const QDateTime now = kStart.addSecs(9 * 300);
    const QVector<ServerHistory::Point> a = before.points(QStringLiteral("Name|127.0.0.1:2375"), now);
    const QVector<ServerHistory::Point> b = after.points(QStringLiteral("Name|127.0.0.1:2375"), now);
    QCOMPARE(b.size(), 10);
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b.at(i).bucket, a.at(i).bucket);
        QCOMPARE(b.at(i).players, a.at(i).players);
        QCOMPARE(b.at(i).pingMs, a.at(i).pingMs);
    }

    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    damaged.resize(damaged.size() / 2);
    damaged.close();
    // The object still holds the ten points loaded above: a failed load must empty it, not leave
    // the old figures.
    QVERIFY(!after.load(file));
    QCOMPARE(after.serverCount(), 0);
    QVERIFY(!after.load(dir.filePath(QStringLiteral("missing"))));
}

QTEST_GUILESS_MAIN(TstServerHistory)
#include "tst_serverhistory.moc"
