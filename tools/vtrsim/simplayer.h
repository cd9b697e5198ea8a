#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// One player slot of the simulated game. Positions are in game units with y growing upwards.
struct SimPlayer
{
    bool inUse = false;
    uint32_t serial = 0; // new with every join, so a newcomer in a reused slot is told apart
    int userId = 0;      // the game's own user id, shown in log lines
    int person = -1;     // who plays, the same account in every run (SimRoster)
    QString name;
    QByteArray nameUtf8; // at most 31 bytes
    uint64_t steamId = 0;
    uint32_t accountId = 0;
    int frags = 0;
    int deaths = 0;
    int team = 0;
    int playerClass = 0;
    uint32_t address = 0; // IPv4, first octet in the high byte
    int credits = 0;
    double joinedAt = 0.0; // world seconds
    bool gagged = false;

    bool alive = false;
    double x = 0.0, y = 0.0;
    double vx = 0.0, vy = 0.0;
    double targetX = 0.0, targetY = 0.0;
    double pace = 1.0;       // of the class's running speed: 1 runs, less walks
    double pauseUntil = 0.0; // world seconds; standing still until then
    int health = 0;
    int maxHealth = 100;
    double respawnAt = 0.0;
};
