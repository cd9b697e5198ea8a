#include "knownhosts.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSslCertificate>

namespace {

const char kGroup[] = "knownHosts";
const char kUnconfirmedGroup[] = "knownHostsUnconfirmed";

// Named explicitly rather than taken from the application object, so that both programs and their tests
// always read the same store. Written back when it goes out of scope, so the other program sees a new pin.
class Store : public QSettings
{
public:
    explicit Store(const char* group = kGroup)
        : QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
    {
        beginGroup(QLatin1String(group));
    }
};

} // namespace

QString KnownHosts::fingerprint(const QSslCertificate& certificate)
{
    if (certificate.isNull())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256:") + QString::fromLatin1(digest.toHex());
}

QString KnownHosts::key(const QString& host, int port)
{
    return host + QLatin1Char(':') + QString::number(port);
}

QString KnownHosts::pinnedFingerprint(const QString& host, int port) const
{
    Store store;
    return store.value(key(host, port)).toString();
}

bool KnownHosts::pin(const QString& host, int port, const QString& fingerprint)
{
    if (!pinUnconfirmed(host, port, fingerprint))
        return false;
    Store(kUnconfirmedGroup).remove(key(host, port));
    return true;
}

bool KnownHosts::pinUnconfirmed(const QString& host, int port, const QString& fingerprint)
{
    Store store;
    const QString existing = store.value(key(host, port)).toString();
    if (!existing.isEmpty())
        return existing == fingerprint;
    store.setValue(key(host, port), fingerprint);
    Store(kUnconfirmedGroup).setValue(key(host, port), fingerprint);
    return true;
}

bool KnownHosts::isUnconfirmed(const QString& host, int port, const QString& fingerprint) const
{
    return isUnconfirmedKey(key(host, port), fingerprint);
}

bool KnownHosts::isUnconfirmedKey(const QString& hostKey, const QString& fingerprint) const
{
    // The mark speaks only for the fingerprint it was made with, and only while that is the pin.
    return !fingerprint.isEmpty() && Store().value(hostKey).toString() == fingerprint &&
           Store(kUnconfirmedGroup).value(hostKey).toString() == fingerprint;
}

void KnownHosts::replacePin(const QString& host, int port, const QString& fingerprint)
{
    Store store;
    store.setValue(key(host, port), fingerprint);
    Store(kUnconfirmedGroup).remove(key(host, port));
}

void KnownHosts::removePin(const QString& host, int port)
{
    Store store;
    store.remove(key(host, port));
    Store(kUnconfirmedGroup).remove(key(host, port));
}
