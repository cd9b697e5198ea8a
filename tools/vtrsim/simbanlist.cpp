/*
 * Keeps two separate ban tables, one by SteamID and one by IPv4 address, each mapping its key to
 * the world time at which the ban ends. No timer runs here: callers pass in the current time, and
 * an expired entry stays in its map while the checks and listings skip it. The static parsers turn
 * console text into the keys these maps use.
 */
#include "simbanlist.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

constexpr uint64_t kIndividualBase = 76561197960265728ull; // account 0 of the public universe

// Called just for bans in force, so a timed ban has time left: 90 seconds give "1.5 min".
QString term(double until, double now)
{
    if (until == 0.0)
        return QStringLiteral("permanent");
    return QStringLiteral("%1 min").arg((until - now) / 60.0, 0, 'f', 1);
}

} // namespace

// A second ban of the same id replaces the first, so a permanent ban can become a timed one.
void SimBanList::banId(uint64_t steamId, int minutes, double now)
{
    m_ids.insert(steamId, endOf(minutes, now));
}

void SimBanList::banAddress(uint32_t address, int minutes, double now)
{
    m_addresses.insert(address, endOf(minutes, now));
}

bool SimBanList::removeId(uint64_t steamId)
{
    return m_ids.remove(steamId) > 0;
}

bool SimBanList::removeAddress(uint32_t address)
{
    return m_addresses.remove(address) > 0;
}

bool SimBanList::isBanned(uint64_t steamId, uint32_t address, double now) const
{
    const auto id = m_ids.constFind(steamId);
    if (id != m_ids.constEnd() && inForce(id.value(), now))
        return true;
    const auto ip = m_addresses.constFind(address);
    return ip != m_addresses.constEnd() && inForce(ip.value(), now);
}

QStringList SimBanList::idLines(double now) const
{
    QStringList lines;
    for (auto it = m_ids.constBegin(); it != m_ids.constEnd(); ++it) {
        if (inForce(it.value(), now)) {
            // The number counts the lines printed so far, not the map entries, so skipped bans
            // leave no gaps.
            lines.append(QStringLiteral("%1 [U:1:%2] : %3")
                             .arg(lines.size() + 1)
                             .arg(it.key() - kIndividualBase)
                             .arg(term(it.value(), now)));
        }
    }
    return lines;
}

QStringList SimBanList::addressLines(double now) const
{
    QStringList lines;
    for (auto it = m_addresses.constBegin(); it != m_addresses.constEnd(); ++it) {
        if (inForce(it.value(), now))
            lines.append(QStringLiteral("%1 %2 : %3")
                             .arg(lines.size() + 1)
                             .arg(addressText(it.key()), term(it.value(), now)));
    }
    return lines;
}

int SimBanList::idCount(double now) const
{
    return idLines(now).size();
}

int SimBanList::addressCount(double now) const
{
    return addressLines(now).size();
}

uint64_t SimBanList::parseSteamId(const QString& text)
{
    static const QRegularExpression legacy(QStringLiteral("^STEAM_[0-5]:([01]):(\\d{1,10})$"));
    static const QRegularExpression modern(QStringLiteral("^\\[?U:1:(\\d{1,10})\\]?$"));
    static const QRegularExpression wide(QStringLiteral("^\\d{17}$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = legacy.match(t);
    if (m.hasMatch()) {
        // STEAM_0:1:23 gives 23 * 2 + 1 = 47, the same account as [U:1:47]. Ten digits fit in 64
        // bits, so the range check sees the true value.
        const uint64_t account = m.captured(2).toULongLong() * 2 + m.captured(1).toULongLong();
        return account <= 0xFFFFFFFFull ? kIndividualBase + account : 0;
    }
    m = modern.match(t);
    // The pattern makes each bracket optional by itself; this test wants both or neither, so
    // "[U:1:47" is refused.
    if (m.hasMatch() && t.startsWith(QLatin1Char('[')) == t.endsWith(QLatin1Char(']'))) {
        const uint64_t account = m.captured(1).toULongLong();
        return account <= 0xFFFFFFFFull ? kIndividualBase + account : 0;
    }
    if (wide.match(t).hasMatch()) {
        const uint64_t id = t.toULongLong();
        // The lower bound is tested first because the unsigned subtraction would wrap for a
        // smaller number.
        return id >= kIndividualBase && id - kIndividualBase <= 0xFFFFFFFFull ? id : 0;
    }
    return 0;
}

bool SimBanList::parseAddress(const QString& text, uint32_t* address)
{
    // Shuts out IPv6 and other text but not octets above 255; setAddress refuses those below.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    const QString t = text.trimmed();
    if (!dotted.match(t).hasMatch())
        return false;
    QHostAddress host;
    if (!host.setAddress(t) || host.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *address = host.toIPv4Address();
    return true;
}

QString SimBanList::addressText(uint32_t address)
{
    return QHostAddress(address).toString();
}
