#include "clc_kickplayer.h"
#include "clc_ping.h"
#include "connectionharness.h"
#include "framing.h"

#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

// addColumn() and QFETCH carry values through Qt's meta-type system, so the lists of reads and
// rests must be known to it.
Q_DECLARE_METATYPE(QVector<QByteArray>)

namespace {

// Builds a stream frame: a two-byte big-endian length that counts the type and the body, then
// both. frame('C', "hello") is 00 06 'C' hello, 8 bytes.
QByteArray frame(char type, const QByteArray& body)
{
    return TlsTestServer::frame(QByteArray(1, type) + body);
}

// Most significant byte first, the order in which a key leads a datagram: 0x12345678 becomes 12 34
// 56 78.
QByteArray be32(quint32 v)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(v, out.data());
    return out;
}

// Catches what is printed on standard output while it lives.
class StdoutCapture
{
public:
    // Redirects the file descriptor, not the stdio stream, so the code under test goes on printing
    // to stdout unchanged.
    StdoutCapture()
    {
        // Text already buffered belongs to the real output; without this flush it would end up in
        // the capture file.
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    QByteArray text()
    {
        // Restoring first pushes the last buffered text into the file, and the rewind must follow
        // it. The destructor's own restore() then finds nothing to do.
        restore();
        std::rewind(m_file);
        QByteArray out;
        char chunk[256];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0)
            out.append(chunk, int(n));
        return out;
    }

private:
    void restore()
    {
        // A saved descriptor of -1 means that output is already back in place, so a second call
        // must not touch stdout again.
        if (m_saved < 0)
            return;
        // Must run while the descriptor still points at the file, or the captured text would come
        // out on the real output.
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

} // namespace

class TestServerConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginExchange();
    void refusedLogin();
    void peerClosingIsReported();
    void reassembly_data();
    void reassembly();
    void nestedReadOnlyAppends();
    void handlerMayAbortTheConnection();
    void overflowAbortsAndKeepsBufferedBytes();
    void datagrams_data();
    void datagrams();
    void secondLoginReplyOpensNewChannel();
    void sending();
    void credentialLength_data();
    void credentialLength();

private:
    QTemporaryDir m_settings;
    std::unique_ptr<ConnectionHarness> h;
};

void TestServerConnection::initTestCase()
{
    QVERIFY(ConnectionHarness::isolateSettings(m_settings));
}

// Qt Test calls this before each test function and each data row, so counters and buffered bytes
// never carry over from one row to the next.
void TestServerConnection::init()
{
    h = std::make_unique<ConnectionHarness>();
    QString error;
    QVERIFY2(h->start(&error), qPrintable(error));
}

void TestServerConnection::cleanup()
{
    h.reset();
}

void TestServerConnection::loginExchange()
{
    // 13 is the size of the whole login request, length field included; sending() skips the same
    // 13 bytes to find the frame behind it.
    QVERIFY(h->connectAndAwaitLogin(13));
    QCOMPARE(h->server.received(), ConnectionHarness::demoLoginRequest());
    h->server.sendLoginReply(true, 27015, 0xCAFEF00D);
    QTRY_COMPARE(h->authSucceeded, 1);
    QCOMPARE(h->lastReply.success, true);
    QCOMPARE(h->lastReply.udpPort, 27015);
    QCOMPARE(h->lastReply.udpKey, 0xCAFEF00Du);
    QCOMPARE(h->statuses, (QStringList{"Looking up host", "Establishing connection",
                                       "Verifying username/password", "Success"}));
    // The login reply is the connection's own business.
    QVERIFY(h->messages.isEmpty());
    QCOMPARE(h->bufferReadyCount, 0);
    QCOMPARE(h->states.first(), QAbstractSocket::HostLookupState);
    QCOMPARE(h->states.last(), QAbstractSocket::ConnectedState);
}

void TestServerConnection::refusedLogin()
{
    QVERIFY(h->connectAndAwaitLogin(13));
    h->server.send(TlsTestServer::frame(TlsTestServer::loginReply(false, 27015, 1)));
    QTRY_COMPARE(h->authFailed, 1);
    QCOMPARE(h->statuses.last(), QString("Invalid username or password"));
    QCOMPARE(h->authSucceeded, 0);
    QVERIFY(h->messages.isEmpty());
    // The attempt is over: the same credentials would only be refused again.
    QCOMPARE(h->conn.socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(h->states.last(), QAbstractSocket::UnconnectedState);
}

void TestServerConnection::peerClosingIsReported()
{
    QVERIFY(h->login(7));
    h->server.client()->disconnectFromHost();
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    // The socket's own error text, whatever the platform calls it.
    QVERIFY(!h->statuses.last().isEmpty());
    QVERIFY(!h->statuses.last().contains("Success"));
    QCOMPARE(h->states.last(), QAbstractSocket::UnconnectedState);

    // A server's last words before it closes arrive whole, however much they are.
    QVERIFY(h->login(8));
    h->messages.clear();
    QByteArray last;
    for (int i = 0; i < 40; ++i)
        last += frame('F', QByteArray(30000, char('a' + i % 26)));
    h->server.send(last + frame('E', "bye"));
    h->server.client()->disconnectFromHost();
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    QCOMPARE(h->messages.size(), 41);
    QCOMPARE(h->messages.last().rest, QByteArray("bye"));
}

void TestServerConnection::reassembly_data()
{
    QTest::addColumn<QVector<QByteArray>>("reads");
    QTest::addColumn<QVector<QByteArray>>("rests"); // per frame: what its reader spans after the type

    const QByteArray chat = frame('C', "hello");
    QVector<QByteArray> bytes;
    for (char c : chat)
        bytes << QByteArray(1, c);
    QTest::newRow("one byte at a time") << bytes << QVector<QByteArray>{"hello"};

    QTest::newRow("two frames in one read")
        << QVector<QByteArray>{frame('A', "one") + frame('B', "two")} << QVector<QByteArray>{"one", "two"};

    const QByteArray log = frame('L', QByteArray(100, 'l'));
    QTest::newRow("frame split over reads")
        << QVector<QByteArray>{log.left(1), log.mid(1, 50), log.mid(51)} << QVector<QByteArray>{log.mid(3)};

    QTest::newRow("read ends inside the second frame")
        << QVector<QByteArray>{frame('A', "a") + frame('B', "bb").left(3), frame('B', "bb").mid(3)}
        << QVector<QByteArray>{"a", "bb"};

    // Far more than one turn of the event loop takes, in frames that straddle its shares, and nothing after
    // the last one: what is left in the socket when the peer goes quiet must still come through.
    QByteArray burst;
    QVector<QByteArray> burstRests;
    for (int i = 0; i < 60; ++i) {
        burstRests << QByteArray(40000 + 7 * i, char('a' + i % 26));
        burst += frame('F', burstRests.last());
    }
    burstRests << "end";
    QTest::newRow("burst then quiet") << QVector<QByteArray>{burst + frame('E', "end")} << burstRests;
}

// Works out from the stream itself what must be delivered and what must still be held after each
// read, so a new row needs no expected counts of its own.
void TestServerConnection::reassembly()
{
    QFETCH(QVector<QByteArray>, reads);
    QFETCH(QVector<QByteArray>, rests);
    QVERIFY(h->login(1));

    // Where each frame ends in the stream, to know what must be delivered and held after every read.
    QVector<int> frameEnds;
    const QByteArray stream = [&] {
        QByteArray all;
        for (const QByteArray& r : reads)
            all += r;
        return all;
    }();
    for (int at = 0; at + 2 <= stream.size();) {
        // For "one" and "two" the length is 4 both times, so the ends are 6 and 12. The casts keep
        // a length byte above 0x7f from turning negative.
        at += 2 + ((uchar(stream[at]) << 8) | uchar(stream[at + 1]));
        frameEnds << at;
    }

    int sent = 0;
    for (const QByteArray& r : reads) {
        h->server.send(r);
        sent += r.size();
        int complete = 0;
        while (complete < frameEnds.size() && frameEnds[complete] <= sent)
            ++complete;
        // With frame ends at 4 and 9 and 7 bytes sent, one frame is complete and 7 - 4 = 3 bytes
        // are held.
        const int held = sent - (complete ? frameEnds[complete - 1] : 0);
        // The next part is not sent until this one has settled; otherwise two parts could arrive
        // as a single read and the split would go untested.
        QTRY_VERIFY(h->conn.bufferedBytes() == held && h->messages.size() == complete);
    }
    QCOMPARE(h->messages.size(), rests.size());
    for (int i = 0; i < rests.size(); ++i) {
        QCOMPARE(h->messages[i].type, int(uchar(stream[(i ? frameEnds[i - 1] : 0) + 2])));
        QCOMPARE(h->messages[i].rest, rests[i]);
    }
    // One announcement per delivered frame, not per read: eight one-byte reads give one, and two
    // frames in one read give two.
    QCOMPARE(h->bufferReadyCount, rests.size());
}

void TestServerConnection::nestedReadOnlyAppends()
{
    QVERIFY(h->login(1));
    int depth = 0;
    int deepest = 0;
    bool flushed = false;
    h->onMessage = [&](int type, ByteBufRead&) {
        // Rises above 1 if a handler is entered while another is still running.
        deepest = qMax(deepest, ++depth);
        if (type == 'A') {
            // A handler that runs an event loop of its own, as a modal message box does, while the server
            // goes on sending; and a read that lands inside the pass.
            h->server.send(frame('B', "b"));
            // B has to leave the server and get 50 ms to arrive while A's handler still runs. Had
            // it been taken into the buffer during that time, it would be delivered before C.
            flushed = QTest::qWaitFor([&] { return h->server.client()->encryptedBytesToWrite() == 0; }, 5000);
            QTest::qWait(50);
            QBuffer nested;
            nested.setData(frame('C', "c"));
            nested.open(QIODevice::ReadOnly);
            // receiveStream() reads from a plain QBuffer here, so the test decides exactly when a
            // read happens and how large it is.
            h->conn.receiveStream(nested);
        }
        --depth;
    };
    h->server.send(frame('A', "aa"));
    QVERIFY(h->waitForMessages(3));
    QVERIFY(flushed);
    QVector<int> types;
    for (const auto& m : h->messages)
        types << m.type;
    // Nothing is handed out inside a handler; the nested read was appended and taken by the same pass.
    QCOMPARE(types, (QVector<int>{'A', 'C', 'B'}));
    QCOMPARE(deepest, 1);
    QCOMPARE(h->conn.bufferedBytes(), 0);
}

void TestServerConnection::handlerMayAbortTheConnection()
{
    QVERIFY(h->login(1));
    h->onMessage = [&](int type, ByteBufRead&) {
        if (type == 'A')
            h->conn.abortConnection(); // as a dispatcher does when a message cannot be handled
    };
    // Both frames go out in one write, so B can already be in the buffer when A's handler aborts.
    h->server.send(frame('A', "a") + frame('B', "b"));
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    // The dead stream's next frame is not handed out; the fresh socket is unconnected and can connect again.
    QTest::qWait(50);
    QCOMPARE(h->messages.size(), 1);
    QCOMPARE(h->messages[0].type, int('A'));
    QCOMPARE(h->conn.socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(h->states.last(), QAbstractSocket::UnconnectedState);
    h->onMessage = nullptr;
    QVERIFY(h->login(2));
}

void TestServerConnection::overflowAbortsAndKeepsBufferedBytes()
{
    QVERIFY(h->login(1));
    // The full frame would be 2 + 1 + 65534 = 65537 bytes. Its first 60000 are incomplete, so they
    // stay in the buffer and nothing is delivered.
    const QByteArray partial = frame('Z', QByteArray(65534, 'z')).left(60000);
    h->server.send(partial);
    QTRY_COMPARE(h->conn.bufferedBytes(), 60000);

    // More than the buffer can take at once: 60000 held + 71073 new is one byte past 131072.
    QBuffer burst;
    burst.setData(QByteArray(71073, 'o'));
    burst.open(QIODevice::ReadOnly);
    QByteArray printed;
    {
        StdoutCapture capture;
        h->conn.receiveStream(burst);
        printed = capture.text();
    }
    QCOMPARE(printed, QByteArray("Buffer overflowed.\n"));
    QCOMPARE(h->conn.socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(h->states.last(), QAbstractSocket::UnconnectedState);
    // The burst is refused as a whole: none of its bytes were added and the earlier ones are still
    // there.
    QCOMPARE(h->conn.bufferedBytes(), 60000);
    QVERIFY(h->messages.isEmpty());

    // Exactly 131072 bytes held is still fine.
    h->messages.clear();
    QVERIFY(h->login(2));
    QCOMPARE(h->conn.bufferedBytes(), 0); // a new connection starts from an empty buffer
    h->server.send(partial);
    QTRY_COMPARE(h->conn.bufferedBytes(), 60000);
    QBuffer fill; // the rest of the frame, then 65535 bytes of one that needs 65537
    // 5537 bytes finish the first frame, and 2 + 65533 begin the next: 71072 in total, which with
    // the 60000 held makes 131072. The second frame stays two bytes short.
    fill.setData(frame('Z', QByteArray(65534, 'z')).mid(60000) + QByteArray("\xff\xff", 2) +
                 QByteArray(65533, 'f'));
    fill.open(QIODevice::ReadOnly);
    h->conn.receiveStream(fill);
    QCOMPARE(h->conn.socketState(), QAbstractSocket::ConnectedState);
    QCOMPARE(h->messages.size(), 1);
    QCOMPARE(h->messages[0].type, int('Z'));
    QCOMPARE(h->conn.bufferedBytes(), 65535);
}

void TestServerConnection::datagrams_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("type"); // -1: dropped
    QTest::addColumn<QByteArray>("rest");

    const QByteArray key = be32(0x12345678);
    // Key, two-byte length, type, body. The sizes are spelled out because the literals contain NUL
    // bytes, where a plain C string would end.
    QTest::newRow("own key") << key + QByteArray("\x00\x04Sabc", 6) << int('S') << QByteArray("abc");
    QTest::newRow("type byte only") << key + QByteArray("\x00\x01R", 3) << int('R') << QByteArray();
    QTest::newRow("length field past the end is not trusted")
        << key + QByteArray("\xff\xffVxy", 5) << int('V') << QByteArray("xy");
    // The length 0x0bb9 is 3001, the type and 3000 body bytes. Of the 2048 bytes kept, 7 are key,
    // length and type, which leaves 2041 for the body.
    QTest::newRow("cut to 2048 bytes")
        << key + QByteArray("\x0b\xb9L", 3) + QByteArray(3000, 'd') << int('L') << QByteArray(2048 - 7, 'd');
    QTest::newRow("foreign key") << be32(0x12345679) + QByteArray("\x00\x01S", 3) << -1 << QByteArray();
    // One byte short of the seven that key, length and type take.
    QTest::newRow("six bytes") << key + QByteArray("\x00\x00", 2) << -1 << QByteArray();
}

void TestServerConnection::datagrams()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, type);
    QFETCH(QByteArray, rest);
    QVERIFY(h->login(0x12345678));
    CLC_Ping ping;
    h->conn.SendNetMessage(ping, true);
    QCOMPARE(h->server.waitForDatagram(), QByteArray("\x12\x34\x56\x78\x00\x01P", 7));

    h->server.sendDatagram(datagram);
    // A datagram behind it shows that the first one has been dealt with.
    h->server.sendDatagram(be32(0x12345678) + QByteArray("\x00\x04Zend", 6));
    QTRY_VERIFY(!h->messages.isEmpty() && h->messages.last().type == 'Z');
    // A dropped datagram leaves just the closing 'Z'; an accepted one comes before it.
    QCOMPARE(h->messages.size(), type < 0 ? 1 : 2);
    if (type >= 0) {
        QCOMPARE(h->messages[0].type, type);
        QCOMPARE(h->messages[0].rest, rest);
    }
    // Datagrams are delivered without the bufferReady announcement that precedes stream frames.
    QCOMPARE(h->bufferReadyCount, 0);
}

void TestServerConnection::secondLoginReplyOpensNewChannel()
{
    QVERIFY(h->login(0x11111111));
    CLC_Ping ping;
    h->conn.SendNetMessage(ping, true);
    QCOMPARE(h->server.waitForDatagram(), be32(0x11111111) + QByteArray("\x00\x01P", 3));

    // The real UDP port is needed here because the next ping must arrive; loginExchange() can name
    // any port, as it exchanges no datagrams.
    h->server.sendLoginReply(true, h->server.udpPort(), 0x22222222);
    QTRY_COMPARE(h->authSucceeded, 2);
    h->conn.SendNetMessage(ping, true);
    QCOMPARE(h->server.waitForDatagram(), be32(0x22222222) + QByteArray("\x00\x01P", 3));

    // Sent ahead of the valid one, so if the old key were still accepted, 'O' would be the first
    // message.
    h->server.sendDatagram(be32(0x11111111) + QByteArray("\x00\x01O", 3)); // the earlier login's key
    h->server.sendDatagram(be32(0x22222222) + QByteArray("\x00\x01N", 3));
    QTRY_COMPARE(h->messages.size(), 1);
    QCOMPARE(h->messages[0].type, int('N'));
}

void TestServerConnection::sending()
{
    CLC_KickPlayer kick;
    kick.userId = 5;
    h->conn.SendNetMessage(kick, false);
    QCOMPARE(h->sendErrors,
             QStringList{"Cannot send message clc_kickplayer because socket is not connected.\n"});

    QVERIFY(h->connectAndAwaitLogin(13));
    // Connected but not logged in: no side channel yet, so a ping goes nowhere, without a word.
    CLC_Ping ping;
    h->conn.SendNetMessage(ping, true);
    h->conn.SendNetMessage(kick, false);
    QVERIFY(h->server.waitForReceived(13 + 5));
    // Length 3, type 'K', then the user id 5 as two big-endian bytes.
    QCOMPARE(h->server.received().mid(13), QByteArray("\x00\x03K\x00\x05", 5));
    QVERIFY(!h->server.udp().hasPendingDatagrams());
    QCOMPARE(h->sendErrors.size(), 1);

    // A payload that cannot fit one frame is refused whole rather than sent cut.
    uint8_t big[kMaxFrameSize] = {};
    ByteBufWrite payload(big, sizeof big);
    // The position alone makes the payload count as kMaxFrameSize - 1 bytes. With the two-byte
    // length in front, that is one byte more than a frame may have.
    payload.pos = kMaxFrameSize - 1;
    h->conn.SendFrame(payload);
    QCOMPARE(h->sendErrors.size(), 2);

    h->conn.abortConnection();
    h->conn.SendNetMessage(kick, false);
    QCOMPARE(h->sendErrors.size(), 3);
    QCOMPARE(h->sendErrors.last(), h->sendErrors.first());
}

void TestServerConnection::credentialLength_data()
{
    QTest::addColumn<int>("userLength");
    QTest::addColumn<int>("passwordLength");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("extra"); // put at the end of the password
    // The payload is '0', the user name, NUL, the password, NUL: 1024 bytes at 500 + 521.
    QTest::newRow("payload of exactly 1024 bytes") << 500 << 521 << true << QString();
    QTest::newRow("one byte more") << 500 << 522 << false << QString();
    QTest::newRow("user name alone too long") << 1100 << 1 << false << QString();
    // Latin-1 goes out as one byte each; anything else would go out as '?' and fail as a wrong password.
    QTest::newRow("Latin-1 beyond ASCII is sent") << 4 << 4 << true << QStringLiteral("\u00e9");
    QTest::newRow("a character beyond Latin-1") << 4 << 4 << false << QStringLiteral("\u20ac");
    // QString stores this one as a surrogate pair: two code units, neither of them in Latin-1.
    QTest::newRow("a character beyond the BMP") << 4 << 4 << false << QStringLiteral("\U0001F600");
}

void TestServerConnection::credentialLength()
{
    QFETCH(int, userLength);
    QFETCH(int, passwordLength);
    QFETCH(bool, sent);
    QFETCH(QString, extra);
    const QByteArray user(userLength, 'u');
    const QByteArray password = QByteArray(passwordLength, 'p') + extra.toLatin1();
    h->conn.setUsername(QString::fromLatin1(user));
    h->conn.setPassword(QString::fromLatin1(QByteArray(passwordLength, 'p')) + extra);
    h->conn.connectToServer();
    // Rows that must not be sent also get as far as a TCP connection; the refusal comes after it.
    QVERIFY(h->server.waitForClient());
    if (sent) {
        // The Latin-1 row gives 1 + 4 + 1 + 5 + 1 = 12, so 14 bytes arrive, beginning with 00 0c.
        const int payload = 1 + user.size() + 1 + password.size() + 1;
        QVERIFY(h->server.waitForReceived(2 + payload));
        // The terminators are added as characters; as a string, "\0" would count as empty and add
        // nothing.
        QCOMPARE(h->server.received(), QByteArray(1, char(payload >> 8)) + char(payload & 0xff) + '0' + user +
                                           '\0' + password + '\0');
        QCOMPARE(h->statuses.last(), QString("Verifying username/password"));
        return;
    }
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    QCOMPARE(h->conn.lastFailure(), ServerConnection::Failure::CredentialsUnsendable);
    QVERIFY2(extra.isEmpty() ? h->statuses.last() == QLatin1String("User name or password too long")
                             : h->statuses.last().contains(QLatin1String("Latin-1")),
             qPrintable(h->statuses.last()));
    QCOMPARE(h->states.last(), QAbstractSocket::UnconnectedState);
    // Gives stray bytes time to arrive, so that the empty result means something.
    QTest::qWait(50);
    QCOMPARE(h->server.received(), QByteArray());
}

// A QCoreApplication is enough: sockets and timers need an event loop but no display.
QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
