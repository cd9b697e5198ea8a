/*
 * Answers console command lines with text, reading and changing the GameWorld it holds by
 * reference. The lower-cased first word picks the handler: plain commands are tried first, then
 * the ban commands, and last the variables, whose handler also answers unknown verbs. Effects such
 * as a map change or a chat line are carried out by the world during the call, before the answer
 * is returned. Apart from one gravity number kept in the shell, the state lives in the world and
 * its ban list.
 */
#include "rconshell.h"

#include "gameworld.h"
#include "maplibrary.h"
#include "serverlog.h"
#include "simbanlist.h"
#include "simulatorconfig.h"

namespace {

QString out(const QString& text)
{
    return text + QLatin1Char('\n');
}

// All three texts go into one arg call, which substitutes them in a single pass, so a host name
// that contains "%3" is printed as it is.
QString quotedVariable(const QString& name, const QString& value, const QString& defaultValue)
{
    return out(QStringLiteral("\"%1\" = \"%2\" ( def. \"%3\" )").arg(name, value, defaultValue));
}

} // namespace

QStringList RconShell::run(const QString& command)
{
    // Trims the line and collapses runs of whitespace, so no empty words arise. A blank line gives
    // no words and an empty answer.
    QStringList words = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString verb = words.takeFirst().toLower();
    if (verb == QLatin1String("status"))
        return status();
    if (verb == QLatin1String("echo"))
        return {out(words.join(QLatin1Char(' ')))};
    if (verb == QLatin1String("maps"))
        return maps(words.value(0));
    if (verb == QLatin1String("say")) {
        // The text is cut from the simplified line rather than rebuilt from the words: 4 skips
        // "say" and one space, so "  say   hi  all" is spoken as "hi all". The answer is empty
        // because the line goes out as chat.
        m_world.consoleSays(command.simplified().mid(4));
        return {};
    }
    if (verb == QLatin1String("changelevel")) {
        // value(0) yields an empty string when no argument was given, which leads to the usage
        // line instead of an out-of-range access.
        const QByteArray map = words.value(0).toLatin1();
        if (map.isEmpty())
            return {out(QStringLiteral("changelevel <mapname>"))};
        // The check has to be here, since changeMap takes over whatever name it is given.
        if (!MapLibrary::isInstalled(map))
            return {out(QStringLiteral("changelevel failed: %1 not found").arg(QString::fromLatin1(map)))};
        m_world.changeMap(map);
        return {out(QStringLiteral("Changing level to %1").arg(QString::fromLatin1(map)))};
    }
    if (verb == QLatin1String("users")) {
        QStringList lines{out(QStringLiteral("<slot:userid:\"name\">"))};
        for (int s = 0; s < GameWorld::kSlots; ++s) {
            const SimPlayer& p = m_world.player(s);
            if (p.inUse)
                lines.append(out(QStringLiteral("%1:%2:\"%3\"").arg(s).arg(p.userId).arg(p.name)));
        }
        lines.append(out(QStringLiteral("%1 users").arg(m_world.playerCount())));
        return lines;
    }
    // Every ban verb answers with at least one line, even a list without entries, which still has
    // its header. An empty result therefore means the verb is not a ban command, and a new ban
    // verb must keep to this or it would end up as an unknown command.
    const QStringList banAnswer = banCommand(verb, words);
    if (!banAnswer.isEmpty())
        return banAnswer;
    return variable(verb, words);
}

QStringList RconShell::banCommand(const QString& verb, const QStringList& args)
{
    SimBanList& bans = m_world.bans();
    // The same world clock that banPlayer passes when it records a ban, so the times can be
    // compared.
    const double now = m_world.now();
    const QString arg = args.value(0);
    if (verb == QLatin1String("removeid")) {
        // An id of 0 stands for text that could not be parsed. Words were split at spaces only, so
        // an id with colons arrives as one argument; anything other than exactly one argument gets
        // the usage line.
        const uint64_t id = SimBanList::parseSteamId(arg);
        if (args.size() != 1 || id == 0)
            return {out(QStringLiteral("Usage: removeid <steamid>"))};
        // Returning here keeps a failed removal out of the server log.
        if (!bans.removeId(id))
            return {out(QStringLiteral("removeid: %1 is not on the ban list").arg(arg))};
        m_world.log(QStringLiteral("Removed ban of %1").arg(arg));
        return {out(QStringLiteral("removeid: ban of %1 removed").arg(arg))};
    }
    if (verb == QLatin1String("removeip")) {
        uint32_t address = 0;
        if (args.size() != 1 || !SimBanList::parseAddress(arg, &address))
            return {out(QStringLiteral("Usage: removeip <ip address>"))};
        if (!bans.removeAddress(address))
            return {out(QStringLiteral("removeip: %1 is not on the ban list").arg(arg))};
        m_world.log(QStringLiteral("Removed ban of address %1").arg(arg));
        return {out(QStringLiteral("removeip: ban of %1 removed").arg(arg))};
    }
    if (verb == QLatin1String("listid") || verb == QLatin1String("listip")) {
        const bool ids = verb == QLatin1String("listid");
        const QStringList entries = ids ? bans.idLines(now) : bans.addressLines(now);
        QStringList lines{out(QStringLiteral("%1 ban list: %2 entries")
                                  .arg(ids ? QStringLiteral("ID") : QStringLiteral("IP"))
                                  .arg(entries.size()))};
        for (const QString& e : entries)
            lines.append(out(e));
        return lines;
    }
    // The simulator keeps its bans for the run only; writing them is acknowledged with what would be kept.
    if (verb == QLatin1String("writeid"))
        return {out(QStringLiteral("writeid: %1 ID bans kept").arg(bans.idCount(now)))};
    if (verb == QLatin1String("writeip"))
        return {out(QStringLiteral("writeip: %1 IP bans kept").arg(bans.addressCount(now)))};
    return {};
}

QStringList RconShell::status() const
{
    QStringList lines{
        out(QStringLiteral("hostname: %1").arg(m_world.hostname())),
        out(QStringLiteral("version : simulated")),
        out(QStringLiteral("udp/ip  : 127.0.0.1:27015")),
        out(QStringLiteral("map     : %1 at: 0 x, 0 y, 0 z").arg(QString::fromLatin1(m_world.mapName()))),
        out(QStringLiteral("players : %1 humans, 0 bots (%2 max)")
                .arg(m_world.playerCount())
                .arg(m_world.maxPlayers())),
        out(QStringLiteral("# userid name                uniqueid            connected ping loss state")),
    };
    const double now = m_world.now();
    for (int s = 0; s < GameWorld::kSlots; ++s) {
        const SimPlayer& p = m_world.player(s);
        if (!p.inUse)
            continue;
        // Whole seconds since joining, not below 0. They are printed as minutes and seconds: 125
        // gives "02:05". There is no hour field, so 3725 gives "62:05". The ping column is derived
        // from the account id, which keeps it steady between calls: id 165 gives 20 + 165 % 80 =
        // 25.
        const int connected = qMax(0, int(now - p.joinedAt));
        lines.append(out(QStringLiteral("# %1 \"%2\" %3 %4:%5 %6 0 active")
                             .arg(p.userId, 6)
                             .arg(p.name)
                             .arg(ServerLog::steamId3(p), -19)
                             .arg(connected / 60, 2, 10, QLatin1Char('0'))
                             .arg(connected % 60, 2, 10, QLatin1Char('0'))
                             .arg(20 + int(p.accountId % 80))));
    }
    return lines;
}

QStringList RconShell::maps(const QString& filter) const
{
    QStringList lines{out(QStringLiteral("-------------"))};
    for (const QByteArray& map : MapLibrary::installedMaps()) {
        const QString name = QString::fromLatin1(map);
        // No filter or "*" lists all installed maps; other text matches anywhere in the name,
        // ignoring case.
        if (filter.isEmpty() || filter == QLatin1String("*") || name.contains(filter, Qt::CaseInsensitive))
            lines.append(out(QStringLiteral("PENDING:   (fs) %1.bsp").arg(name)));
    }
    return lines;
}

// Without an argument the variable is printed with its default; with one it is set and the answer
// is empty. The name arrives in lower case from run, so the names compared here must be lower
// case.
QStringList RconShell::variable(const QString& name, const QStringList& args)
{
    const bool set = !args.isEmpty();
    bool ok = false;
    // For the numeric variables, ok stays false when the argument is missing or not a whole
    // number, so "mp_timelimit abc" changes nothing and prints nothing. Limits below 0 are raised
    // to 0 by the world.
    const int number = args.value(0).toInt(&ok);
    if (name == QLatin1String("mp_timelimit")) {
        if (set && ok)
            m_world.setTimeLimit(number);
        return set ? QStringList()
                   : QStringList{quotedVariable(name, QString::number(m_world.timeLimit()), "30")};
    }
    if (name == QLatin1String("mp_winlimit")) {
        if (set && ok)
            m_world.setWinLimit(number);
        return set ? QStringList()
                   : QStringList{quotedVariable(name, QString::number(m_world.winLimit()), "3")};
    }
    if (name == QLatin1String("mp_friendlyfire")) {
        if (set && ok)
            m_world.setFriendlyFire(number != 0);
        return set ? QStringList()
                   : QStringList{quotedVariable(name, m_world.friendlyFire() ? "1" : "0", "0")};
    }
    if (name == QLatin1String("sv_gravity")) {
        // Kept in the shell only, to be read back by a later query; the world is not told.
        if (set && ok)
            m_gravity = number;
        return set ? QStringList() : QStringList{quotedVariable(name, QString::number(m_gravity), "800")};
    }
    if (name == QLatin1String("hostname")) {
        // Takes all the words, so a name with spaces needs no quotes; quotes that are typed become
        // part of the name.
        if (set)
            m_world.setHostname(args.join(QLatin1Char(' ')));
        return set ? QStringList() : QStringList{quotedVariable(name, m_world.hostname(), "")};
    }
    // Reached by any verb that no handler knew; it is quoted in lower case, so "Foo 1" reports
    // "foo".
    return {out(QStringLiteral("Unknown command \"%1\"").arg(name))};
}
