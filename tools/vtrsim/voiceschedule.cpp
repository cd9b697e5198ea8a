/*
 * Builds the voice schedule, or none when voice is off; one seed, drawn at random if the config
 * has 0, feeds source and schedule.
 */
#include "voiceschedule.h"

#include "simulatorconfig.h"
#include "talkschedule.h"
#include "voicesource.h"

#include <QRandomGenerator>

std::unique_ptr<IVoiceSchedule> createVoiceSchedule(const SimulatorConfig& config)
{
    if (!config.voice)
        return nullptr;
    const uint32_t seed = config.seed ? config.seed : QRandomGenerator::system()->generate();
    return std::make_unique<TalkSchedule>(std::make_shared<VoiceSource>(seed), seed, config.talkers);
}
