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

// Where locate() looks after the working directory, in order: "vtrpanel" under each of the user's and the
// system's data directories, then the same below the program's own prefix (<prefix>/share/vtrpanel for a
// program in <prefix>/bin), so an installation in any prefix finds its files.
QStringList searchDirectories();

// For "vtrpanel --data-files": one line per file the console reads ("sound/talk_tfc.wav: <path>" or
// "...: not found"): the two chat sounds and every map picture and overview found in any of the places
// locate() looks. `complete` tells whether the sounds were found.
QStringList inventory(bool* complete);

// The user's own data directory ("vtrpanel" under the user's data location), where files the
// console writes by a relative name (the chat logs) go. Not created here.
QString userDirectory();

} // namespace DataFiles
