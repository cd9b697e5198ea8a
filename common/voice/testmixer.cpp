/*
 * Plays a mixer by hand, one period at a time, appending the result to played.
 */
#include "testmixer.h"

#include <QCoreApplication>

void TestMixer::playPeriods(int periods)
{
    for (int i = 0; i < periods; ++i) {
        const int at = played.size();
        played.resize(at + kPeriodSamples);
        mix(played.data() + at, kPeriodSamples);
        QCoreApplication::sendPostedEvents();
    }
}

int TestMixer::playAll(int limit)
{
    int periods = 0;
    // Events already queued may bring the first sound, so they run before hasSound() is asked.
    QCoreApplication::sendPostedEvents();
    while (periods < limit && hasSound()) {
        playPeriods(1);
        ++periods;
    }
    return periods;
}
