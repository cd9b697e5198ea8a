#pragma once

#include <QDateTime>
#include <QString>

struct SimPlayer;

// Server log lines as a game server writes them: "L MM/dd/yyyy - hh:mm:ss: " (25 characters), the event,
// and a line end.
namespace ServerLog {

QString stamp(const QDateTime& when);
QString line(const QDateTime& when, const QString& event);
// "Name<userid><[U:1:account]><Team>" with the quotes.
QString playerToken(const SimPlayer& player, const QString& teamName);
QString steamId3(const SimPlayer& player);

} // namespace ServerLog
