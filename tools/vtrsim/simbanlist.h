#pragma once

#include <QMap>
#include <QStringList>

#include <cstdint>

// The simulated server's bans, by SteamID and by address. Times are world seconds; a ban of 0 minutes is
// permanent, a timed one ends by itself.
class SimBanList
{
public:
    void banId(uint64_t steamId, int minutes, double now);
    void banAddress(uint32_t address, int minutes, double now);
    bool removeId(uint64_t steamId);
    bool removeAddress(uint32_t address);
    bool isBanned(uint64_t steamId, uint32_t address, double now) const;

    // One line per ban in force, in the style of the server console.
    QStringList idLines(double now) const;
    QStringList addressLines(double now) const;
    int idCount(double now) const;
    int addressCount(double now) const;

    // A SteamID in any of its text forms ("STEAM_0:1:23", "[U:1:47]", "U:1:47", the 64-bit number); 0 when
    // the text is none of them.
    static uint64_t parseSteamId(const QString& text);
    // A dotted IPv4 address; false when the text is not one.
    static bool parseAddress(const QString& text, uint32_t* address);
    static QString addressText(uint32_t address);

private:
    static bool inForce(double until, double now) { return until == 0.0 || until > now; }
    static double endOf(int minutes, double now) { return minutes > 0 ? now + minutes * 60.0 : 0.0; }

    QMap<uint64_t, double> m_ids; // end of the ban, 0 = permanent
    QMap<uint32_t, double> m_addresses;
};
