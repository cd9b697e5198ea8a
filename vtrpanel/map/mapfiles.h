#pragma once

#include <QString>

// Where the pictures and description files of a map named by the server are. The name is data, never a
// path: only a plain name (FileNameRule::isPlainName) is looked up, and only through DataFiles, so no file
// outside the data directories is ever opened for it. Every function gives the empty text when there is
// nothing to open, and the caller then shows its built-in picture.
namespace MapFiles {

enum class Kind
{
    OverviewPicture,
    OverviewDescription,
    Preview
};

// The file of that kind for the map, or empty when the name is not plain or the file does not exist.
QString locate(Kind kind, const QString& map);

// Whether a name from the server may be used in a file name (or a console command) at all.
bool isUsableName(const QString& map);

// The status log line for a map name that was not used, with the name shown harmlessly.
QString rejectedNameText(const QString& map);

} // namespace MapFiles
