/*
 * Tests when a connection accepts a server's certificate, asks about it or refuses it, and what it
 * then keeps as a pin. Before each case init wipes the stored pins and builds a new harness, whose
 * decider most cases replace through decideWith. The decider logs its questions in m_asked. Cases
 * then compare three things: whether the login request reached the server, what was asked, and
 * what the settings hold.
 */
#include "connectionharness.h"

#include <QSettings>
#include <QSslConfiguration>
#include <QtTest>

#include <memory>

using Trust = ServerConnection::CertificateTrust;
// Qt Test handles data columns through the meta-type system, so these types must be declared
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(QVector<ServerConnection::CertificateTrust>)
Q_DECLARE_METATYPE(QVector<bool>)
Q_DECLARE_METATYPE(ServerConnection::CertificateTrust)

namespace {

// Read straight from the store, in the layout the other program expects to find.
QVariant storedPin(quint16 port)
{
    // The slash in the key makes knownHosts a settings group. A missing key gives an invalid
    // QVariant, which lets callers tell "no pin" from any stored text.
    QSettings settings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"));
    return settings.value(QStringLiteral("knownHosts/127.0.0.1:%1").arg(port));
}

} // namespace

class TestCertificateTrust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unknownCertificate_data();
    void unknownCertificate();
    void pinnedCertificateIsAccepted();
    void changedCertificateIsRefused();
    void attemptEndedWhileDeciding();
    void normallyVerifiedCertificateNeedsNoDecision();
    void pinsAreNeverReplacedByTheFirstUseRule();
    void unconfirmedPin_data();
    void unconfirmedPin();

private:
    // Installs a decider that gives these answers in turn, each after an event loop of its own as a modal
    // dialog runs; the last answer repeats.
    void decideWith(QVector<Trust> answers);
    bool closeAndWait();

    // Holds the settings for the whole run and is deleted with the test object, so it must outlive
    // each harness.
    QTemporaryDir m_settings;
    // Held by pointer so that each case, and each data row, gets a new connection and server.
    std::unique_ptr<ConnectionHarness> h;
    // The questions of the current case in order; its size also picks the next answer in
    // decideWith.
    QVector<ServerConnection::UnknownCertificate> m_asked;
};

// Must come before the first use of QSettings, or the pins would be read from and written to the
// user's real settings.
void TestCertificateTrust::initTestCase()
{
    QVERIFY(ConnectionHarness::isolateSettings(m_settings));
}

// The settings directory is shared by all cases, so pins from an earlier one would otherwise still
// be there. Removing a group's name removes every key below it.
void TestCertificateTrust::init()
{
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")).remove(QStringLiteral("knownHosts"));
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
        .remove(QStringLiteral("knownHostsUnconfirmed"));
    m_asked.clear();
    h = std::make_unique<ConnectionHarness>();
    QString error;
    QVERIFY2(h->start(&error), qPrintable(error));
}

void TestCertificateTrust::cleanup()
{
    h.reset();
}

// answers must not be empty, since last() is evaluated on every question. With two answers the
// first question takes index 0, the second index 1, and a third falls outside the list and gets
// the last one again. The list is captured by value because the decider outlives this call.
void TestCertificateTrust::decideWith(QVector<Trust> answers)
{
    h->conn.setCertificateDecider([this, answers](const ServerConnection::UnknownCertificate& question) {
        m_asked << question;
        QTest::qWait(50);
        return answers.value(m_asked.size() - 1, answers.last());
    });
}

// Lets the next attempt start from an idle socket; false if the connection does not close in time.
bool TestCertificateTrust::closeAndWait()
{
    h->conn.closeConnection();
    return h->waitForState(QAbstractSocket::UnconnectedState);
}

// The length of admitted sets how many attempts a row makes.
void TestCertificateTrust::unknownCertificate_data()
{
    QTest::addColumn<bool>("hasDecider");
    QTest::addColumn<QVector<Trust>>("answers");
    QTest::addColumn<QVector<bool>>("admitted"); // per connection attempt: the login request went out
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<int>("asked");

    // A trust-once answer covers one connection; the next one asks afresh and may be refused.
    QTest::newRow("trust once") << true << QVector<Trust>{Trust::TrustOnce, Trust::Refuse}
                                << QVector<bool>{true, false} << false << 2;
    // One answer is enough here: the second attempt is admitted by the stored pin, so the number
    // of questions stays at 1.
    QTest::newRow("trust and pin") << true << QVector<Trust>{Trust::TrustAndPin} << QVector<bool>{true, true}
                                   << true << 1;
    // The answer after the refusal is a yes, which shows that a refusal is not remembered either.
    QTest::newRow("refuse") << true << QVector<Trust>{Trust::Refuse, Trust::TrustOnce}
                            << QVector<bool>{false, true} << false << 2;
    QTest::newRow("nobody to ask") << false << QVector<Trust>{} << QVector<bool>{false, false} << false << 0;
}

void TestCertificateTrust::unknownCertificate()
{
    QFETCH(bool, hasDecider);
    QFETCH(QVector<Trust>, answers);
    QFETCH(QVector<bool>, admitted);
    QFETCH(bool, pinned);
    QFETCH(int, asked);
    if (hasDecider)
        decideWith(answers);
    else
        h->conn.setCertificateDecider(nullptr);
    const quint16 port = h->server.serverPort();

    for (bool admit : admitted) {
        h->server.forgetClient();
        h->conn.connectToServer();
        if (admit) {
            QVERIFY(h->server.waitForClient());
            // 13 is the full size of the login request, so the comparison below sees all of it.
            QVERIFY(h->server.waitForReceived(13));
            QCOMPARE(h->server.received(), ConnectionHarness::demoLoginRequest());
            QVERIFY(closeAndWait());
        } else {
            // The socket starts out unconnected, so waiting for that state alone would pass at
            // once. Seeing the connected state first proves that the attempt was made and then
            // dropped.
            QVERIFY(h->waitForState(QAbstractSocket::ConnectedState));
            QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
            QCOMPARE(h->statuses.last(), QString("The certificate of 127.0.0.1:%1 (%2) is not trusted. "
                                                 "Connection aborted.")
                                             .arg(port)
                                             .arg(h->server.fingerprint()));
            // Nothing signals that no data came, so the test gives stray bytes a moment to arrive
            // before it checks that there are none.
            QTest::qWait(50);
            QCOMPARE(h->server.received(), QByteArray());
        }
    }

    QCOMPARE(m_asked.size(), asked);
    // Rows with a decider ask at least once; without one the list is empty and first() must not be
    // called.
    if (hasDecider) {
        const auto& q = m_asked.first();
        QCOMPARE(q.host, QString("127.0.0.1"));
        QCOMPARE(q.port, int(port));
        QCOMPARE(q.fingerprint, h->server.fingerprint());
        QCOMPARE(q.certificate, h->server.certificate());
        QVERIFY(!q.errors.isEmpty());
    }
    if (pinned)
        QCOMPARE(storedPin(port).toString(), h->server.fingerprint());
    else
        QVERIFY(!storedPin(port).isValid());
}

// The decider would refuse, so a login can only get through on the pin. The pin is written
// directly to the settings, which also checks the key layout that the connection reads.
void TestCertificateTrust::pinnedCertificateIsAccepted()
{
    decideWith({Trust::Refuse});
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
        .setValue(QStringLiteral("knownHosts/127.0.0.1:%1").arg(h->server.serverPort()),
                  h->server.fingerprint());
    QVERIFY(h->connectAndAwaitLogin(13));
    QVERIFY(m_asked.isEmpty());
}

// Runs through the life of a pin: the first connection stores it, a renewed certificate no longer
// matches and is refused, and an explicit replacement admits the new one.
void TestCertificateTrust::changedCertificateIsRefused()
{
    decideWith({Trust::TrustAndPin});
    QVERIFY(h->connectAndAwaitLogin(13));
    QVERIFY(closeAndWait());
    const QString first = h->server.fingerprint();

    QString error;
    QVERIFY2(h->server.renewCertificate(&error), qPrintable(error));
    const QString second = h->server.fingerprint();
    QVERIFY(second != first);
    QStringList changes;
    // Collects every signal, so the comparison below fails on a second report as well as on a
    // wrong one.
    QObject::connect(&h->conn, &ServerConnection::certificateChanged,
                     [&](const QString& host, int port, const QString& pinned, const QString& presented) {
                         changes << QStringLiteral("%1 %2 %3 %4").arg(host).arg(port).arg(pinned, presented);
                     });
    h->server.forgetClient();
    h->conn.connectToServer();
    QVERIFY(h->waitForState(QAbstractSocket::ConnectedState));
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    const quint16 port = h->server.serverPort();
    QCOMPARE(changes, QStringList{QStringLiteral("127.0.0.1 %1 %2 %3").arg(port).arg(first, second)});
    QCOMPARE(h->statuses.last(),
             QString("The certificate of 127.0.0.1:%1 has changed: pinned %2, presented %3. "
                     "Connection aborted.")
                 .arg(port)
                 .arg(first, second));
    QCOMPARE(m_asked.size(), 1); // only the first connection asked; a change is never put as a new question
    // The refused certificate must not have overwritten the pin, although the decider would have
    // answered TrustAndPin.
    QCOMPARE(storedPin(port).toString(), first);
    QTest::qWait(50);
    QCOMPARE(h->server.received(), QByteArray());

    // The owner's way out: replace the pin on purpose, then the new certificate is the known one.
    KnownHosts().replacePin(QStringLiteral("127.0.0.1"), port, second);
    // The replaced pin takes effect on the same connection object, and the question count stays at
    // 1 because the new certificate is now the known one.
    QVERIFY(h->connectAndAwaitLogin(13));
    QCOMPARE(m_asked.size(), 1);
}

void TestCertificateTrust::attemptEndedWhileDeciding()
{
    // The user cancels the login while the question is open, then says yes anyway.
    h->conn.setCertificateDecider([this](const ServerConnection::UnknownCertificate& question) {
        m_asked << question;
        // Ends the attempt from inside its own callback. The answer returned afterwards belongs to
        // an attempt that is over, so it must neither revive the connection, send the login nor
        // store a pin.
        h->conn.abortConnection();
        QTest::qWait(50);
        return Trust::TrustAndPin;
    });
    h->conn.connectToServer();
    QTRY_COMPARE(m_asked.size(), 1);
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    // Gives the late yes time to show an effect before the checks that nothing happened.
    QTest::qWait(100);
    QCOMPARE(h->conn.socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(h->server.received(), QByteArray());
    QVERIFY(!storedPin(h->server.serverPort()).isValid());
}

void TestCertificateTrust::normallyVerifiedCertificateNeedsNoDecision()
{
    // The default configuration applies to the whole process, so it is saved here and put back
    // before the case ends.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    // The certificate is its own authority and names 127.0.0.1, so it verifies once that authority is known.
    trusting.addCaCertificate(h->server.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    decideWith({Trust::Refuse});
    h->conn.abortConnection(); // a fresh socket takes up the new default
    // The result is kept and checked only after the default is restored: QVERIFY returns from the
    // function on failure and would leave the changed default to later cases.
    const bool admitted = h->connectAndAwaitLogin(13);
    QSslConfiguration::setDefaultConfiguration(saved);
    QVERIFY(admitted);
    QVERIFY(m_asked.isEmpty());
    QVERIFY(!storedPin(h->server.serverPort()).isValid());
}

// Works on the pin store alone, without connecting. pin accepts the first fingerprint for a host
// and port and returns false for a different one, leaving the first in place; replacePin does
// overwrite it. The lookup with port 2376 shows that the port is part of the key.
void TestCertificateTrust::pinsAreNeverReplacedByTheFirstUseRule()
{
    KnownHosts hosts;
    const QString a = QStringLiteral("sha256:") + QString(64, 'a');
    const QString b = QStringLiteral("sha256:") + QString(64, 'b');
    QVERIFY(hosts.pin(QStringLiteral("example.org"), 2375, a));
    QVERIFY(!hosts.pin(QStringLiteral("example.org"), 2375, b));
    QCOMPARE(hosts.pinnedFingerprint(QStringLiteral("example.org"), 2375), a);
    QVERIFY(hosts.pinnedFingerprint(QStringLiteral("example.org"), 2376).isEmpty());
    hosts.replacePin(QStringLiteral("example.org"), 2375, b);
    QCOMPARE(QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
                 .value(QStringLiteral("knownHosts/example.org:2375"))
                 .toString(),
             b);
}

void TestCertificateTrust::unconfirmedPin_data()
{
    QTest::addColumn<bool>("trustsUnconfirmed"); // the monitor's connection
    QTest::addColumn<Trust>("answer");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<bool>("confirmedAfter");
    QTest::newRow("console, trusted: confirmed, not asked again")
        << false << Trust::TrustAndPin << true << true;
    QTest::newRow("console, cancelled: refused, stays unconfirmed")
        << false << Trust::Refuse << false << false;
    // The answer is a refusal on purpose: if this connection asked after all, the login would
    // fail. Using the pin does not confirm it, so the mark is expected to stay.
    QTest::newRow("monitor: relies on its own pin") << true << Trust::Refuse << true << false;
}

void TestCertificateTrust::unconfirmedPin()
{
    QFETCH(bool, trustsUnconfirmed);
    QFETCH(Trust, answer);
    QFETCH(bool, admitted);
    QFETCH(bool, confirmedAfter);
    const quint16 port = h->server.serverPort();
    const QString print = h->server.fingerprint();
    // The pin is stored under the usual key and the mark is kept beside it, so each row finds the
    // fingerprint there at the end, even after refusals; only the mark may differ.
    QVERIFY(KnownHosts().pinUnconfirmed(QStringLiteral("127.0.0.1"), port, print));
    QVERIFY(KnownHosts().isUnconfirmed(QStringLiteral("127.0.0.1"), port, print));
    h->conn.setTrustsUnconfirmedPins(trustsUnconfirmed);
    decideWith({answer});

    // The second attempt shows what the first one left behind: a confirmed pin connects without a
    // question, a refused one is asked about again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        h->server.forgetClient();
        if (admitted) {
            QVERIFY(h->connectAndAwaitLogin(13));
            QVERIFY(closeAndWait());
        } else {
            h->conn.connectToServer();
            QVERIFY(h->waitForState(QAbstractSocket::ConnectedState));
            QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
            QTest::qWait(50);
            QCOMPARE(h->server.received(), QByteArray());
        }
    }
    // The console asks once for a pin it then confirms, each time for one it was refused; the monitor never.
    const int asked = trustsUnconfirmed ? 0 : (confirmedAfter ? 1 : 2);
    QCOMPARE(m_asked.size(), asked);
    if (asked > 0) {
        QVERIFY(m_asked.first().unconfirmedPin);
        QCOMPARE(m_asked.first().fingerprint, print);
    }
    QCOMPARE(storedPin(port).toString(), print);
    QCOMPARE(KnownHosts().isUnconfirmed(QStringLiteral("127.0.0.1"), port, print), !confirmedAfter);

    // An unconfirmed mark speaks only for its own fingerprint; replacing the pin drops it.
    KnownHosts().replacePin(QStringLiteral("127.0.0.1"), port, print);
    QVERIFY(!KnownHosts().isUnconfirmed(QStringLiteral("127.0.0.1"), port, print));
}

// Runs the cases under a QCoreApplication, which supplies the event loop for sockets and waits
// without needing a display.
QTEST_GUILESS_MAIN(TestCertificateTrust)
#include "tst_certificatetrust.moc"
