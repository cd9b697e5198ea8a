#pragma once

#include "datafiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// A temporary working directory beside a user data directory, for the map files. The map windows may read
// only the data directory's files; pictures put anywhere else are painted in a colour no real file has, so
// a test sees at once when one was opened.
class MapDataTree
{
public:
    static constexpr QRgb kStrayColour = 0xffff00ff; // magenta

    MapDataTree()
    {
        m_previousHome = qgetenv("XDG_DATA_HOME");
        m_previousDirs = qgetenv("XDG_DATA_DIRS");
        m_previousDir = QDir::currentPath();
        QDir().mkpath(m_root.filePath(QStringLiteral("cwd")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("none"))));
        QDir::setCurrent(m_root.filePath(QStringLiteral("cwd")));
    }
    ~MapDataTree()
    {
        QDir::setCurrent(m_previousDir);
        qputenv("XDG_DATA_HOME", m_previousHome);
        qputenv("XDG_DATA_DIRS", m_previousDirs);
    }

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    // A path inside the console's data directory (the user's, which is looked in first).
    QString dataPath(const QString& relative) const
    {
        return QDir(DataFiles::searchDirectories().value(0)).filePath(relative);
    }

    static bool putPicture(const QString& path, QSize size, QRgb colour)
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        return img.save(path, "JPG", 95) || img.save(path, "PNG");
    }
    static bool putText(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }
    // The overview picture and description of a map in the data directory.
    bool putMap(const QString& map, QSize size, QRgb colour, const QByteArray& description) const
    {
        return putPicture(dataPath(QStringLiteral("images/overviews/") + map + QStringLiteral(".jpg")), size,
                          colour) &&
               (description.isEmpty() ||
                putText(dataPath(QStringLiteral("images/overviews/") + map + QStringLiteral(".txt")),
                        description));
    }

private:
    QTemporaryDir m_root;
    QByteArray m_previousHome;
    QByteArray m_previousDirs;
    QString m_previousDir;
};
