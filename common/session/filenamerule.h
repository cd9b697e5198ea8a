#pragma once

#include <QString>

// Names that a server sends (map names, player and server names) and that the programs turn into file
// names. Text from the network never becomes a path: it is either accepted as one plain name or rewritten.
namespace FileNameRule {

// A plain name: ASCII letters, digits, '_', '-' and '.', 1 to 64 characters, no leading dot and no "..".
// Map names are used in file names only when this holds; otherwise the built-in picture is shown.
bool isPlainName(const QString& name);

// For names that are only part of a file name the program makes up itself (a voice clip named after its
// player and server): every character outside the plain set becomes '_', dots too, and the result is cut
// to `maxLength` characters; an empty result is "_".
QString toNamePart(const QString& text, int maxLength = 40);

} // namespace FileNameRule
