#pragma once

#include <QString>

class QSslCertificate;

// Certificates pinned per server in the settings store (group "knownHosts", key host + ":" + port). The
// console and the monitor share this store, so a server trusted in one is trusted in the other.
class KnownHosts
{
public:
    // "sha256:" + lower-case hex of the SHA-256 of the certificate's DER form; empty for a null certificate.
    static QString fingerprint(const QSslCertificate& certificate);
    static QString key(const QString& host, int port);

    // The pinned fingerprint, or an empty string when none is pinned.
    QString pinnedFingerprint(const QString& host, int port) const;
    // Pins a first certificate. Never overwrites a different pin: that takes replacePin(), an explicit
    // decision.
    bool pin(const QString& host, int port, const QString& fingerprint);
    void replacePin(const QString& host, int port, const QString& fingerprint);
    void removePin(const QString& host, int port);
};
