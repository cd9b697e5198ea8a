#include "datafiles.h"

#include "consolesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataFiles {

namespace {

QString applicationSubdirectory()
{
    return QLatin1String(ConsoleSettings::kOrganization) + QLatin1Char('/') +
           QLatin1String(ConsoleSettings::kApplication);
}

bool staysInside(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return false;
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

QStringList searchDirectories()
{
    // Named explicitly rather than through the application object, whose names a test may not set.
    const QString sub = applicationSubdirectory();
    QStringList dirs;
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& base : dataDirs)
        dirs << QDir(base).filePath(sub);
    if (QCoreApplication::instance()) {
        const QString prefixShare =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + sub);
        if (!dirs.contains(prefixShare))
            dirs << prefixShare;
    }
    return dirs;
}

QString locate(const QString& relativePath)
{
    if (!staysInside(relativePath) || QFileInfo(relativePath).isFile())
        return relativePath;
    const QStringList dirs = searchDirectories();
    for (const QString& dir : dirs) {
        const QString candidate = QDir(dir).filePath(relativePath);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return relativePath;
}

} // namespace DataFiles
