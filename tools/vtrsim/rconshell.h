#pragma once

#include <QStringList>

class GameWorld;

// The simulated server console behind CLC_Rcon: a few commands and variables, answered with output lines
// (each ending in a line end) in the style of a game server console.
class RconShell
{
public:
    explicit RconShell(GameWorld& world) : m_world(world) {}

    QStringList run(const QString& command);

private:
    QStringList status() const;
    QStringList maps(const QString& filter) const;
    QStringList variable(const QString& name, const QStringList& args);
    // removeid, removeip, listid, listip, writeid, writeip; empty when the verb is none of them.
    QStringList banCommand(const QString& verb, const QStringList& args);

    GameWorld& m_world;
    int m_gravity = 800;
};
