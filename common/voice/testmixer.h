#pragma once

#include "voicemixer.h"

#include <QVector>

#include <cstdint>

// A mixer with no sound thread: the test plays it on command and keeps what came out.
class TestMixer : public VoiceMixer
{
public:
    // Mixes `periods` periods, delivering queued events after each so the outputs refill and finish.
    void playPeriods(int periods);
    // Plays until no voice has sound left (or `limit` periods); returns the periods played.
    int playAll(int limit = 100000);

    QVector<int16_t> played;
};
