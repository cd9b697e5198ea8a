/*
 * Turns command templates from the settings store into finished rcon commands for one SteamID or
 * address. forGame layers the stored lists over the built-in ones; forSteamId and forAddress then
 * check the value and let filled put it in place of the placeholders. The two template checks
 * serve whoever edits the lists and are not run here when a list is loaded or filled.
 */
#include "unbancommands.h"

#include "steamid.h"

#include <QRegularExpression>
#include <QSettings>

// Before C++17 a static constexpr array needs this definition outside the class, because
// QLatin1String(kGroup) takes its address.
constexpr char UnbanCommands::kGroup[];

namespace {

// The closing brace belongs to each placeholder, so "{steamid}" does not match inside
// "{steamid64}" and the order of values is free. A template that is blank after trimming gives no
// command.
QStringList filled(const QStringList& templates, const QList<QPair<QString, QString>>& values)
{
    QStringList commands;
    for (QString command : templates) {
        for (const auto& v : values)
            command.replace(v.first, v.second);
        command = command.trimmed();
        if (!command.isEmpty())
            commands.append(command);
    }
    return commands;
}

QStringList readList(QSettings& settings, const QString& key)
{
    // A single command may be written as a plain string.
    const QVariant v = settings.value(key);
    // A missing key gives an empty list, which forGame takes as "nothing set here".
    QStringList list = v.toStringList();
    list.removeAll(QString());
    return list;
}

// Two rules: each placeholder found must be a known one, and at least one command must hold one.
// "removeid {steamid}" with "writeid" passes although the second has none; an empty list fails.
QString templateProblem(const QStringList& templates, const QStringList& placeholders)
{
    static const QRegularExpression anyPlaceholder(QStringLiteral("\\{[^{}]*\\}"));
    bool used = false;
    for (const QString& command : templates) {
        auto it = anyPlaceholder.globalMatch(command);
        while (it.hasNext()) {
            const QString found = it.next().captured(0);
            if (!placeholders.contains(found))
                return UnbanCommands::tr("%1 cannot be filled in here; this list knows %2.")
                    .arg(found, placeholders.join(QStringLiteral(", ")));
            used = true;
        }
    }
    if (!used)
        return UnbanCommands::tr("None of the commands holds %1, so they would not name whom to unban.")
            .arg(placeholders.join(UnbanCommands::tr(" or ")));
    return QString();
}

} // namespace

QString UnbanCommands::steamIdTemplateProblem(const QStringList& templates)
{
    return templateProblem(templates, {QStringLiteral("{steamid}"), QStringLiteral("{steamid3}"),
                                       QStringLiteral("{steamid64}")});
}

QString UnbanCommands::addressTemplateProblem(const QStringList& templates)
{
    return templateProblem(templates, {QStringLiteral("{ip}")});
}

UnbanCommands::UnbanCommands()
    : steamIdTemplates{QStringLiteral("removeid {steamid}"), QStringLiteral("writeid")},
      addressTemplates{QStringLiteral("removeip {ip}"), QStringLiteral("writeip")}
{
}

// The game's scope is read after "default", so its lists win. Each kind is replaced on its own: a
// game with only "steamId" set keeps the address commands of "default". An empty game gives the
// lists for every game.
UnbanCommands UnbanCommands::forGame(QSettings& settings, const QString& game)
{
    UnbanCommands commands;
    settings.beginGroup(QLatin1String(kGroup));
    for (const QString& scope : {QStringLiteral("default"), game}) {
        // A slash would reach into a deeper settings group.
        if (scope.isEmpty() || scope.contains(QLatin1Char('/')))
            continue;
        const QStringList ids = readList(settings, scope + QStringLiteral("/steamId"));
        const QStringList addresses = readList(settings, scope + QStringLiteral("/address"));
        if (!ids.isEmpty())
            commands.steamIdTemplates = ids;
        if (!addresses.isEmpty())
            commands.addressTemplates = addresses;
    }
    settings.endGroup();
    return commands;
}

bool UnbanCommands::isPlayerSteamId(quint64 steamId)
{
    // Universe 1 (public), account type 1 (individual), instance 1: a player's account.
    return (steamId >> 32) == 0x01100001u;
}

bool UnbanCommands::isDottedAddress(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral(
        "^(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)(\\.(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)){3}$"));
    return dotted.match(text).hasMatch();
}

// *error is written only on refusal, so it must point to a string and keeps its old text
// otherwise.
QStringList UnbanCommands::forSteamId(quint64 steamId, QString* error) const
{
    if (!isPlayerSteamId(steamId)) {
        *error = tr("%1 is not the SteamID of a player, so no unban command is sent.").arg(steamId);
        return {};
    }
    return filled(steamIdTemplates, {{QStringLiteral("{steamid}"), formatSteamId2(steamId)},
                                     {QStringLiteral("{steamid3}"), formatSteamId3(steamId)},
                                     {QStringLiteral("{steamid64}"), QString::number(steamId)}});
}

QStringList UnbanCommands::forAddress(const QString& address, QString* error) const
{
    if (!isDottedAddress(address)) {
        *error = tr("\"%1\" is not an IPv4 address, so no unban command is sent.").arg(address.left(64));
        return {};
    }
    return filled(addressTemplates, {{QStringLiteral("{ip}"), address}});
}
