#pragma once

#include <QDir>
#include <QString>

// The programs' icons in the desktop's icon theme layout below `root`:
// hicolor/<n>x<n>/apps/<id>.png at the usual sizes and hicolor/scalable/apps/<id>.svg.
// Returns false when a file could not be written.
bool writeDesktopIcons(const QDir& root, const QString& idPrefix);
