#pragma once

#include <memory>

class GameWorld;
class IMessageSink;
struct SimulatorConfig;

// Decides which players talk when and sends their SVC_VoiceData. The world calls it once per tick; without
// one (--voice off, or no voice source built in) every player stays silent.
class IVoiceSchedule
{
public:
    virtual ~IVoiceSchedule() = default;

    // now: seconds since the world started. Voice goes to `out`, which reaches every console following the
    // game. world.player(slot) tells who is there, alive and on which team.
    virtual void tick(double now, const GameWorld& world, IMessageSink& out) = 0;
    // The player in `slot` left or was removed: whatever they were saying ends now.
    virtual void playerRemoved(int slot) = 0;
};

// The schedule the simulator runs with, or nullptr for silence.
std::unique_ptr<IVoiceSchedule> createVoiceSchedule(const SimulatorConfig& config);
