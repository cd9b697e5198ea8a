#pragma once

#include <QDateTime>
#include <QString>

// The texts the player memory shows in the console: times in the user's local time and format, and the
// names of the actions the store keeps by their stable words ("kick", "ban", …).
namespace historytext {

QString dateTime(const QDateTime& when); // empty for an invalid time
QString date(const QDateTime& when);
QString actionName(const QString& kind);
// "kick by alice, 30.12.26 14:02"
QString lastAction(const QString& kind, const QString& admin, const QDateTime& when);

} // namespace historytext
