/*
 * Turns one settings group into a StoreConfig and back, and derives from its fields the SQLite
 * file, the credential key and the status text. loadProgramConfig() runs load() first, because the
 * password can only be looked up once user, host, port and database are known. load() puts usable
 * values in place of bad numbers, while save() writes the fields as they stand.
 */
#include "storeconfig.h"

#include "icredentialstore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char kGroup[] = "playerStore";
const char kOrganization[] = "Vantor";
const char kApplication[] = "Zodizi Rovav";

} // namespace

StoreConfig StoreConfig::load(QSettings& s)
{
    StoreConfig c;
    s.beginGroup(QLatin1String(kGroup));
    // Only "postgresql", in any letter case, chooses PostgreSQL; a missing or misspelt value gives
    // SQLite.
    c.backend = s.value(QStringLiteral("backend"))
                            .toString()
                            .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
                    ? Backend::PostgreSQL
                    : Backend::SQLite;
    c.path = s.value(QStringLiteral("path")).toString();
    c.host = s.value(QStringLiteral("host")).toString();
    c.port = s.value(QStringLiteral("port"), kDefaultPort).toInt();
    // Text that is no number reads as 0, so "abc" and 70000 both end up as 5432.
    if (c.port < 1 || c.port > 65535)
        c.port = kDefaultPort;
    c.database = s.value(QStringLiteral("database")).toString();
    c.user = s.value(QStringLiteral("user")).toString();
    c.keepAddresses = s.value(QStringLiteral("keepAddresses"), true).toBool();
    // Only a missing key gives 90 days; -5 or unreadable text becomes 0.
    c.addressDays = std::max(0, s.value(QStringLiteral("addressDays"), kDefaultDays).toInt());
    c.chatDays = std::max(0, s.value(QStringLiteral("chatDays"), kDefaultDays).toInt());
    s.endGroup();
    return c;
}

StoreConfig StoreConfig::loadProgramConfig(ICredentialStore* secrets)
{
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    StoreConfig c = load(settings);
    if (c.backend == Backend::PostgreSQL && secrets)
        secrets->readPassword(c.passwordKey(), c.password);
    return c;
}

void StoreConfig::save(QSettings& s) const
{
    s.beginGroup(QLatin1String(kGroup));
    s.setValue(QStringLiteral("backend"),
               backend == Backend::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    s.setValue(QStringLiteral("path"), path);
    s.setValue(QStringLiteral("host"), host);
    s.setValue(QStringLiteral("port"), port);
    s.setValue(QStringLiteral("database"), database);
    s.setValue(QStringLiteral("user"), user);
    s.setValue(QStringLiteral("keepAddresses"), keepAddresses);
    s.setValue(QStringLiteral("addressDays"), addressDays);
    s.setValue(QStringLiteral("chatDays"), chatDays);
    s.endGroup();
}

QString StoreConfig::sqliteFile() const
{
    if (!path.isEmpty())
        return path;
    // Beside the console's chat logs, the same for both programs.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vtrpanel/playerstore.sqlite");
}

QString StoreConfig::passwordKey() const
{
    // With user vtr, host db and database players this gives
    // playerStore/postgresql/vtr@db:5432/players. A change to any of the four parts leads to
    // another stored password, and a change to this pattern loses touch with those saved before.
    return QStringLiteral("playerStore/postgresql/%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString StoreConfig::describe() const
{
    if (backend == Backend::SQLite)
        return QStringLiteral("SQLite %1").arg(QDir::toNativeSeparators(sqliteFile()));
    return QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}
