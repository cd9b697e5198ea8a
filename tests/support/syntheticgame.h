#pragma once

#include "bytebuf.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

// A made-up busy server for tests and benchmarks: `players` players moving every tick at 20 Hz, a full
// player update every 10 s, a chat line every 2 s and, with `churn`, someone leaving and joining again
// every 7 s. Payloads come out with their type byte first, as the dispatcher sees them.
class SyntheticGame
{
public:
    static constexpr double kTick = 0.05;

    explicit SyntheticGame(int players = 128, bool churn = true) : m_players(players), m_churn(churn)
    {
        for (int i = 0; i < players; ++i)
            m_inUse[i] = true;
    }

    using Sink = std::function<void(double localTime, const uint8_t* payload, int length)>;

    // Game time runs ahead of local time by a fixed offset, as on a real server.
    double gameTime(double localTime) const { return localTime + 1000.0; }

    // Everything of one tick at local time `t` (ticks are numbered from 0).
    void tick(int n, const Sink& sink)
    {
        const double t = n * kTick;
        if (n % 200 == 0)
            emitPlayers(t, sink, -1);
        if (m_churn && n % 140 == 70) {
            const int slot = (n / 140) % m_players;
            SVC_PlayerDisconnect d;
            d.index = uint16_t(slot);
            send(t, d, sink);
            m_inUse[slot] = false;
        }
        if (m_churn && n % 140 == 100) {
            const int slot = (n / 140) % m_players;
            m_inUse[slot] = true;
            emitPlayers(t, sink, slot);
        }
        SVC_MapPlayerUpdate map;
        map.gameTime = gameTime(t);
        for (int i = 0; i < m_players; ++i) {
            if (!m_inUse[i])
                continue;
            MapPlayerEntry& e = map.entries[map.count++];
            e.index = uint16_t(i);
            e.flags = kMapPosition | kMapVelocity | kMapHealth | kMapAlive;
            e.alive = (n / 60 + i) % 9 != 0;
            e.x = int16_t(std::lround(1000 * std::sin(0.01 * n + i)));
            e.y = int16_t(std::lround(1000 * std::cos(0.013 * n + 2 * i)));
            e.vx = int16_t(n % 300);
            e.vy = int16_t(i);
            e.health = int16_t(1 + (n + i) % 150);
            if (map.count == SVC_MapPlayerUpdate::kMaxEntries) {
                send(t, map, sink);
                map.count = 0;
            }
        }
        if (map.count > 0)
            send(t, map, sink);
        if (n % 40 == 20) {
            SVC_PlayerChat chat;
            chat.index = int16_t((n / 40) % m_players);
            std::snprintf(chat.text, sizeof chat.text, "line %d from the synthetic game", n / 40);
            send(t, chat, sink);
        }
    }

private:
    void emitPlayers(double t, const Sink& sink, int only)
    {
        SVC_PlayerUpdate u;
        for (int i = 0; i < m_players; ++i) {
            if (!m_inUse[i] || (only >= 0 && i != only))
                continue;
            PlayerEntry& e = u.entries[u.count++];
            e.index = uint16_t(i);
            std::snprintf(e.name, sizeof e.name, "Synthetic player %d", i);
            e.steamId = 0x0110000100000000ULL + uint64_t(i * 2 + 1);
            e.frags = int32_t(t) + i;
            e.deaths = i / 3;
            e.team = uint16_t(2 + i % 2);
            e.playerClass = uint16_t(1 + i % 9);
            e.address = 0x710000CBu + (uint32_t(i + 1) << 24);
            e.timeOnServer = 60 + int32_t(t);
            if (u.count == SVC_PlayerUpdate::kMaxEntries) {
                send(t, u, sink);
                u.count = 0;
            }
        }
        if (u.count > 0)
            send(t, u, sink);
    }

    static void send(double t, const IVTRNetMessage& m, const Sink& sink)
    {
        uint8_t payload[8192];
        ByteBufWrite w(payload, int32_t(sizeof payload));
        w.writeU8(uint32_t(m.GetType()));
        m.WriteFields(w);
        sink(t, payload, w.pos);
    }

    int m_players;
    bool m_churn;
    bool m_inUse[128] = {};
};
