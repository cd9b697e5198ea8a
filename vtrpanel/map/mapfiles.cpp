/*
 * Turns a map name into the path of an existing picture or description file: locate() checks the
 * name, builds a relative path for the kind and lets DataFiles find it.
 */
#include "mapfiles.h"

#include "datafiles.h"
#include "filenamerule.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace MapFiles {

bool isUsableName(const QString& map)
{
    return FileNameRule::isPlainName(map);
}

QString locate(Kind kind, const QString& map)
{
    if (!isUsableName(map))
        return QString();
    // For a map called "dust", Preview gives images/maps/dust.jpg and OverviewDescription gives
    // images/overviews/dust.txt.
    QString relative;
    switch (kind) {
    case Kind::OverviewPicture:
        relative = QStringLiteral("images/overviews/") + map + QStringLiteral(".jpg");
        break;
    case Kind::OverviewDescription:
        relative = QStringLiteral("images/overviews/") + map + QStringLiteral(".txt");
        break;
    case Kind::Preview:
        relative = QStringLiteral("images/maps/") + map + QStringLiteral(".jpg");
        break;
    }
    const QString path = DataFiles::locate(relative);
    // isFile() is false for an empty path, a missing file and a directory, so all three end as the
    // empty result.
    return QFileInfo(path).isFile() ? path : QString();
}

QString rejectedNameText(const QString& map)
{
    // Shown as the plain-name form, so control characters or a long path never reach the log as they came.
    return QCoreApplication::translate("MapFiles",
                                       "The map name \"%1\" is not a plain file name; showing the built-in "
                                       "picture.\n")
        .arg(FileNameRule::toNamePart(map, 64));
}

} // namespace MapFiles
