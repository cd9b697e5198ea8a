#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QSettings;

// The rcon commands that lift a ban, per game: group "unbanCommands" of the console's settings store, keys
// "<game>/steamId" and "<game>/address" (lists of commands sent one after the other), falling back to
// "default/…" and then to the commands most servers know. Placeholders: {steamid} ("STEAM_0:1:23"),
// {steamid3} ("[U:1:47]"), {steamid64} and {ip}. Only a SteamID of a player account or a dotted IPv4
// address is ever put into a command; any other value is refused, so text from a shared store can never
// become a command of its own.
class UnbanCommands
{
    Q_DECLARE_TR_FUNCTIONS(UnbanCommands)

public:
    static constexpr char kGroup[] = "unbanCommands";

    UnbanCommands(); // the built-in defaults
    static UnbanCommands forGame(QSettings& settings, const QString& game);

    // Empty with *error when the SteamID is not one of a player account.
    QStringList forSteamId(quint64 steamId, QString* error) const;
    // Empty with *error when the text is not a dotted IPv4 address.
    QStringList forAddress(const QString& address, QString* error) const;

    QStringList steamIdTemplates;
    QStringList addressTemplates;

    // Why a list of commands cannot stand for its kind: none of them holds a placeholder of it (a SteamID
    // one, or {ip}), or one holds a placeholder that is not of it. Empty when it can.
    static QString steamIdTemplateProblem(const QStringList& templates);
    static QString addressTemplateProblem(const QStringList& templates);

    static bool isPlayerSteamId(quint64 steamId);
    static bool isDottedAddress(const QString& text);
};
