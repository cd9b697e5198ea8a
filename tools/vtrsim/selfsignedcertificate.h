#pragma once

#include <QByteArray>
#include <QString>

// A fresh key pair and a self-signed X.509 certificate for 127.0.0.1 / localhost, both as PEM. Test peers and
// the simulator use it so that no key material is ever committed.
class SelfSignedCertificate
{
public:
    // EC P-256 key, SHA-256 signature, valid from an hour ago for one year. False with *error set on failure.
    static bool generate(QByteArray* certPem, QByteArray* keyPem, QString* error);

    // "sha256:" + lower-case hex of the SHA-256 of the certificate's DER form; empty when pem is no
    // certificate.
    static QString fingerprint(const QByteArray& certPem);
};
