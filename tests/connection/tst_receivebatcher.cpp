#include "receivebatcher.h"
#include "slowbuild.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// A held stream's small messages wait in the kernel until the batch is full or the period is over; nothing
// stays behind for good, and the end of the stream is never held.
namespace {

constexpr int kPeriodMs = 100;

struct Link
{
    QTcpServer listener;
    QTcpSocket client;
    QTcpSocket* peer = nullptr;

    Link()
    {
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(listener.waitForNewConnection(5000));
        peer = listener.nextPendingConnection();
        QVERIFY(peer);
    }
    void send(const QByteArray& bytes)
    {
        peer->write(bytes);
        QVERIFY(peer->waitForBytesWritten(5000));
    }
};

} // namespace

class TestReceiveBatcher : public QObject
{
    Q_OBJECT

private slots:
    void smallMessagesWaitForThePeriod();
    void aFullBatchAndTheEndComeAtOnce();
    void lettingGoReadsAtOnce_data();
    void lettingGoReadsAtOnce();
};

void TestReceiveBatcher::smallMessagesWaitForThePeriod()
{
    Link link;
    ReceiveBatcher batcher(kPeriodMs);
    batcher.hold(&link.client);
    QCOMPARE(batcher.heldCount(), 1);
    link.send("hello");
    // The loop does not turn inside waitForReadyRead, so the period cannot end meanwhile.
    QVERIFY(!link.client.waitForReadyRead(kPeriodMs / 2));
    QTRY_COMPARE_WITH_TIMEOUT(link.client.bytesAvailable(), qint64(5), 20 * kPeriodMs * kSlowBuildFactor);
    QCOMPARE(link.client.readAll(), QByteArray("hello"));
    // Nothing held: no tick runs.
    QCOMPARE(batcher.heldCount(), 0);
}

void TestReceiveBatcher::aFullBatchAndTheEndComeAtOnce()
{
    Link link;
    ReceiveBatcher batcher(60 * 60 * 1000); // a period that never ends within the test
    batcher.hold(&link.client);
    link.send(QByteArray(ReceiveBatcher::kBatchBytes, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(link.client.bytesAvailable(), qint64(ReceiveBatcher::kBatchBytes),
                              5000 * kSlowBuildFactor);
    link.client.readAll();

    batcher.hold(&link.client);
    link.send("last words");
    link.peer->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(link.client.state(), QAbstractSocket::UnconnectedState, 5000 * kSlowBuildFactor);
    QCOMPARE(link.client.readAll(), QByteArray("last words"));
}

void TestReceiveBatcher::lettingGoReadsAtOnce_data()
{
    QTest::addColumn<bool>("destroyBatcher");
    QTest::newRow("released") << false;
    QTest::newRow("batcher gone") << true;
}

void TestReceiveBatcher::lettingGoReadsAtOnce()
{
    QFETCH(bool, destroyBatcher);
    Link link;
    auto batcher = std::make_unique<ReceiveBatcher>(60 * 60 * 1000);
    batcher->hold(&link.client);
    link.send("hello");
    QVERIFY(!link.client.waitForReadyRead(kPeriodMs / 2));
    if (destroyBatcher) {
        batcher.reset();
    } else {
        batcher->release(&link.client);
        QCOMPARE(batcher->heldCount(), 0);
    }
    QVERIFY(link.client.waitForReadyRead(5000 * kSlowBuildFactor));
    QCOMPARE(link.client.readAll(), QByteArray("hello"));
}

QTEST_GUILESS_MAIN(TestReceiveBatcher)
#include "tst_receivebatcher.moc"
