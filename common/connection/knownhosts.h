#pragma once

#include <QString>

class QSslCertificate;

// Certificates pinned per server in the settings store (group "knownHosts", key host + ":" + port). The
// console and the monitor share this store, so a server trusted in one is trusted in the other. A pin the
// monitor made on first sight, with nobody there to look at the fingerprint, is marked unconfirmed (group
// "knownHostsUnconfirmed", same key, the fingerprint it concerns) until a user trusts it in the console.
class KnownHosts
{
public:
    // "sha256:" + lower-case hex of the SHA-256 of the certificate's DER form; empty for a null certificate.
    static QString fingerprint(const QSslCertificate& certificate);
    static QString key(const QString& host, int port);

    // The pinned fingerprint, or an empty string when none is pinned.
    QString pinnedFingerprint(const QString& host, int port) const;
    // Pins a first certificate that a user trusted; the same fingerprint pinned unconfirmed becomes
    // confirmed. Never overwrites a different pin: that takes replacePin(), an explicit decision.
    bool pin(const QString& host, int port, const QString& fingerprint);
    // Pins a first certificate that nobody has looked at. Never overwrites a pin, nor confirms one.
    bool pinUnconfirmed(const QString& host, int port, const QString& fingerprint);
    // `fingerprint` is the pin of host:port and nobody has confirmed it yet.
    bool isUnconfirmed(const QString& host, int port, const QString& fingerprint) const;
    // The same for a "host:port" key as key() makes it.
    bool isUnconfirmedKey(const QString& key, const QString& fingerprint) const;
    void replacePin(const QString& host, int port, const QString& fingerprint);
    void removePin(const QString& host, int port);
};
