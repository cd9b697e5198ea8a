#pragma once

#include <QString>
#include <QStringList>

// The alert words of the settings: a chat line containing one (in any case) is highlighted and may notify
// the desktop.
namespace KeywordAlert {

// The first word found in `line`, or an empty string.
QString firstMatch(const QStringList& words, const QString& line);

// Words as the settings dialog shows them, separated by commas; typing them back gives the same list
// (blanks around each word dropped, empty words skipped).
QString join(const QStringList& words);
QStringList parse(const QString& typed);

} // namespace KeywordAlert
