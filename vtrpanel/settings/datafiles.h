#pragma once

#include <QString>
#include <QStringList>

// Files the console reads by a path relative to its working directory ("sound/talk_tfc.wav",
// "images/overviews/<map>.jpg", ...). An installed console started from a desktop menu runs in some other
// directory, so they are also looked for in the application's data directories.
namespace DataFiles {

// The working directory's file when it exists, else the first data directory's; otherwise the path as
// given, so a caller fails exactly as it would have without the lookup. Absolute paths and paths that
// climb out with ".." are returned unchanged and never looked up.
QString locate(const QString& relativePath);

// Where locate() looks after the working directory, in order: "Vantor/Zodizi Rovav" under each of the
// user's and the system's data directories, then the same below the program's own prefix
// (<prefix>/share/... for a program in <prefix>/bin).
QStringList searchDirectories();

} // namespace DataFiles
