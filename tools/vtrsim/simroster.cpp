/*
 * Decides who joins the simulated server next. Everything permanent about a person is computed
 * from the person number by a fixed hash, so nothing has to be stored to meet the same accounts
 * again. The roster itself remembers just a range of numbers: those from m_firstPerson up to
 * m_nextPerson have been handed out, and whoever of them is not present may come back. The caller
 * supplies the random generator, the people present and the ban test.
 */
#include "simroster.h"

#include "simcontent.h"

#include <QList>
#include <QStringList>

namespace {

constexpr int kMaxTries = 1000;

// A fixed mix of the person number, the same on every machine and in every run.
uint64_t mixed(uint64_t x)
{
    // The unsigned arithmetic wraps on purpose. The shifts fold high bits into low ones, which
    // matters because callers take small remainders of the result.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint32_t documentationAddress(uint64_t bits)
{
    // Documentation address ranges only.
    return ((bits & 1) ? 0xCB007100u : 0xC6336400u) | uint32_t(1 + (bits >> 1) % 254);
}

const QStringList& freshNames()
{
    static const QStringList names = QString::fromUtf8("Shadow Fox|NoScope Nana|Mr. Nobody|Ghost|Parfait|"
                                                       "Tiefflieger|Пельмень|Lento|Rocket Aunt|Kurogane|"
                                                       "Sauerteig|Nimbus|Ouzo|Baguette Brawler|Ráðhildur")
                                         .split(QLatin1Char('|'));
    return names;
}

} // namespace

SimRoster::SimRoster(const QString& serverName)
{
    uint64_t h = 1469598103934665603ull; // FNV-1a, stable across runs unlike qHash
    for (char c : serverName.toUtf8())
        h = (h ^ uchar(c)) * 1099511628211ull;
    // Starts at 0, 12, 24 or 36. A server starting at 0 with 24 players shares persons 12 to 23
    // with one starting at 12.
    m_firstPerson = serverName.isEmpty() ? 0 : int(mixed(h) % 4) * 12;
    m_nextPerson = m_firstPerson;
}

uint32_t SimRoster::accountIdOf(int person)
{
    return 10000000u + uint32_t(mixed(uint64_t(person)) % 200000000u);
}

uint64_t SimRoster::steamIdOf(uint32_t accountId)
{
    // These three bits add up to 76561197960265728, the base SimBanList uses, so ids from both
    // compare equal.
    return (uint64_t(1) << 56) | (uint64_t(1) << 52) | (uint64_t(1) << 32) | accountId;
}

uint32_t SimRoster::usualAddressOf(int person)
{
    // The offset gives the hash a different input than accountIdOf uses for the same person.
    return documentationAddress(mixed(uint64_t(person) + 0x51ED270B) >> 8);
}

QString SimRoster::otherName(int person, int k)
{
    // Odd turns dress up the usual name, even turns are a different name altogether; the person number
    // keeps both apart from everyone else's names.
    const QString usual = SimContent::playerName(person);
    if (k % 2 == 1) {
        static const char* const kDress[] = {"xX_%1_Xx", "%1.", "[NEW] %1", "not %1", "%1 again"};
        // Person 7 with k = 3 gets (7 + 1) % 5 = 3, "not Ωmega Ray".
        const int dress = (person + k / 2) % int(sizeof kDress / sizeof kDress[0]);
        const QString dressed = QString::fromLatin1(kDress[dress]).arg(usual);
        // Cut, two long names would come out alike; those get a different name instead.
        if (dressed.toUtf8().size() <= 31)
            return dressed;
    }
    const QStringList& names = freshNames();
    // Person 7 with k = 2 becomes "Kurogane #7". The longest name here has 16 bytes and a number
    // at most 10 digits, so the cut cannot reach the number.
    const QString name = QStringLiteral("%1 #%2").arg(names.at((person + k) % names.size())).arg(person);
    return QString::fromUtf8(SimContent::cutUtf8(name, 31));
}

SimRoster::Joiner SimRoster::next(QRandomGenerator& rng, const QSet<int>& present, const Refusal& refused,
                                  bool startingUp)
{
    QList<int> absent;
    for (int p = m_firstPerson; p < m_nextPerson; ++p) {
        if (!present.contains(p))
            absent.append(p);
    }
    for (int tries = 0; tries < kMaxTries; ++tries) {
        Joiner j;
        // With nobody absent the draw is skipped and a new person comes.
        const bool returning = !absent.isEmpty() && rng.generateDouble() < kReturnChance;
        if (returning) {
            j.person = absent.at(int(rng.bounded(quint32(absent.size()))));
            j.name = otherName(j.person, 1 + int(rng.bounded(4u)));
            j.address = rng.bounded(2u) ? usualAddressOf(j.person) : documentationAddress(rng.generate64());
        } else {
            // The number is used up even if the person is refused; a later call then finds them
            // among the absent and may try again.
            j.person = m_nextPerson++;
            j.name = startingUp && rng.generateDouble() < kStartRenameChance
                         ? otherName(j.person, 1 + int(rng.bounded(4u)))
                         : SimContent::playerName(j.person);
            j.address = usualAddressOf(j.person);
        }
        j.accountId = accountIdOf(j.person);
        j.steamId = steamIdOf(j.accountId);
        if (!refused(j.steamId, j.address))
            return j;
        // Keeps this call from drawing the same refused person twice.
        if (returning)
            absent.removeOne(j.person);
    }
    return Joiner();
}
