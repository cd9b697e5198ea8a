/*
 * Resolves relative file names against the working directory and then the data directories.
 * searchDirectories() sets the order, locate() returns the first existing file, and inventory()
 * collects names from the same places and passes each through locate(), so its lines show the file
 * a reader would get. userDirectory() stands apart and names the place for writing.
 */
#include "datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataFiles {

namespace {

// The installed layout's folder, share/vtrpanel.
QString applicationSubdirectory()
{
    return QStringLiteral("vtrpanel");
}

// Compares whole path parts, so "a/../b" is refused while "a..b" passes.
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
    const QString sub = applicationSubdirectory();
    QStringList dirs;
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& base : dataDirs)
        dirs << QDir(base).filePath(sub);
    // applicationDirPath() needs an application object; without one this entry is left out.
    if (QCoreApplication::instance()) {
        const QString prefixShare =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + sub);
        // A program in /usr/bin yields /usr/share/vtrpanel, which the system's data directories
        // may already have contributed.
        if (!dirs.contains(prefixShare))
            dirs << prefixShare;
    }
    return dirs;
}

QString userDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(applicationSubdirectory());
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

QStringList inventory(bool* complete)
{
    QStringList files{QStringLiteral("sound/talk_tfc.wav"), QStringLiteral("sound/talk_hl2.wav")};
    // Counted before the maps are appended, so it covers just the two sounds.
    const int required = files.size();
    QStringList roots{QDir::currentPath()};
    roots << searchDirectories();
    QStringList maps;
    for (const QString& root : qAsConst(roots)) {
        for (const char* folder : {"images/overviews", "images/maps"}) {
            const QDir dir(QDir(root).filePath(QLatin1String(folder)));
            const QStringList names =
                dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.txt")}, QDir::Files);
            for (const QString& name : names)
                maps << QLatin1String(folder) + QLatin1Char('/') + name;
        }
    }
    // The names are relative, so a map present in two roots is listed once, and locate() decides
    // which copy is shown.
    maps.sort();
    maps.removeDuplicates();
    files << maps;

    *complete = true;
    QStringList lines;
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        const QString found = locate(file);
        const bool present = QFileInfo(found).isFile();
        // Only an index below `required`, that is a sound, can clear the flag; a map that has
        // vanished since the listing just reads "not found".
        if (!present && i < required)
            *complete = false;
        lines << file + QStringLiteral(": ") +
                     (present ? QFileInfo(found).absoluteFilePath() : QStringLiteral("not found"));
    }
    return lines;
}

} // namespace DataFiles
