#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The words of the simulated game: player and admin names, chat lines, weapons. All made up.
namespace SimContent {

// UTF-8 player names, each at most 31 bytes; some are not ASCII.
const QList<QString>& playerNames();
// A name for the n-th player to join; after the pool runs out, names get a number.
QString playerName(int n);

const QList<QString>& chatLines();
const QList<QString>& teamChatLines();
const QList<QString>& deadChatLines();
const QList<QString>& consoleLines();
const QList<QString>& announcementLines();
const QList<QString>& adminLines();
const QList<QString>& adminChatLines();
// A simulated admin's answer to a question; %1 is the asker.
const QList<QString>& adminAnswers();

struct SimAdmin
{
    QString name;
    QList<QString> statuses;
};
const QList<SimAdmin>& simulatedAdmins();
// The status text a console's own admin entry starts with.
QString consoleAdminStatus();

// Weapon names for kill log lines by class number (0 for games without classes).
QString weaponFor(int playerClass, int pick);
// Maximum health by class number.
int maxHealthFor(int playerClass);
// Running speed in game units per second by class number.
int speedFor(int playerClass);
QString classLogName(int playerClass);

// Cuts UTF-8 to at most maxBytes without splitting a character.
QByteArray cutUtf8(const QString& text, int maxBytes);

} // namespace SimContent
