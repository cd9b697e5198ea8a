#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// Presence bits of a MapPlayerEntry; a field whose bit is clear keeps what the reused object held before.
enum MapPlayerFlags : int32_t {
    kMapAlive = 0x01,
    kMapPosition = 0x02,
    kMapVelocity = 0x04,
    kMapHealth = 0x08,
    kMapMaxHealth = 0x10,
};

struct MapPlayerEntry
{
    uint16_t index = 0;
    int32_t flags = 0;
    bool alive = false;
    int16_t x = 0, y = 0;   // game units
    int16_t vx = 0, vy = 0; // game units per second
    int16_t health = 0;
    int16_t maxHealth = 0;
};

// Positions and health of some players at one moment of game time. Servers send it under either type byte,
// so it is given at construction.
class SVC_MapPlayerUpdate : public IVTRNetMessage
{
public:
    enum { kType = 'F', kMonitorType = 'M' };
    static constexpr int kMaxEntries = 64;

    explicit SVC_MapPlayerUpdate(int type = kType) : m_type(type) {}

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return m_type; }
    const char* GetName() const override { return "svc_mapplayerupdate"; }

    double gameTime = 0.0;
    uint8_t count = 0;
    MapPlayerEntry entries[kMaxEntries];

private:
    int m_type;
};
