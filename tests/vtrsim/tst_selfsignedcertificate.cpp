/*
 * Checks the certificate helper by parsing its PEM output with Qt's own classes and comparing the
 * result with what a loopback TLS server needs. The tests share no state, and each generates its
 * own pair where it needs one.
 */
#include "selfsignedcertificate.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QTest>

class TestSelfSignedCertificate : public QObject
{
    Q_OBJECT

private slots:
    void generatesMatchingPairForLoopback();
    void eachCallMakesANewKey();
    void fingerprintOfGarbageIsEmpty();
};

void TestSelfSignedCertificate::generatesMatchingPairForLoopback()
{
    QByteArray certPem, keyPem;
    QString error;
    QVERIFY2(SelfSignedCertificate::generate(&certPem, &keyPem, &error), qPrintable(error));

    const QSslCertificate cert(certPem, QSsl::Pem);
    QVERIFY(!cert.isNull());
    QVERIFY(cert.isSelfSigned());
    QVERIFY(cert.effectiveDate() <= QDateTime::currentDateTimeUtc());
    // Only a lower bound on the lifetime, so the exact validity period can change without breaking
    // the test.
    QVERIFY(cert.expiryDate() > QDateTime::currentDateTimeUtc().addDays(300));
    const auto altNames = cert.subjectAlternativeNames();
    QVERIFY(altNames.values(QSsl::IpAddressEntry).contains(QStringLiteral("127.0.0.1")));
    QVERIFY(altNames.values(QSsl::DnsEntry).contains(QStringLiteral("localhost")));

    const QSslKey key(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    QVERIFY(!key.isNull());
    QCOMPARE(cert.publicKey().algorithm(), QSsl::Ec);

    // Worked out here independently of the helper: SHA-256 over the DER bytes, not over the PEM
    // text, in lowercase hex after the prefix.
    const QByteArray expected =
        "sha256:" + QCryptographicHash::hash(cert.toDer(), QCryptographicHash::Sha256).toHex();
    QCOMPARE(SelfSignedCertificate::fingerprint(certPem), QString::fromLatin1(expected));
}

void TestSelfSignedCertificate::eachCallMakesANewKey()
{
    QByteArray certA, keyA, certB, keyB;
    // The error argument is optional, and this call exercises the null case.
    QVERIFY(SelfSignedCertificate::generate(&certA, &keyA, nullptr));
    QVERIFY(SelfSignedCertificate::generate(&certB, &keyB, nullptr));
    QVERIFY(keyA != keyB);
    QVERIFY(SelfSignedCertificate::fingerprint(certA) != SelfSignedCertificate::fingerprint(certB));
}

void TestSelfSignedCertificate::fingerprintOfGarbageIsEmpty()
{
    // Unreadable input has to give an empty string, not the hash of nothing.
    QVERIFY(SelfSignedCertificate::fingerprint("not a certificate").isEmpty());
}

QTEST_GUILESS_MAIN(TestSelfSignedCertificate)
#include "tst_selfsignedcertificate.moc"
