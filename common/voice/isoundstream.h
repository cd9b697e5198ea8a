#pragma once

#include "isounddevice.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The one playback stream of the sound server that the mixed voices go to. Used by the sound thread
// only, so every operation may block for as long as the sound server takes.
class ISoundStream
{
public:
    virtual ~ISoundStream() = default;
    virtual bool open(const SoundFormat& format, QString* error) = 0;
    // Returns once the sound server has taken the samples; that paces the mixing.
    virtual bool write(const int16_t* samples, int count, QString* error) = 0;
    // Lets what was written play out, then gives the stream back.
    virtual void close() = 0;
};

using SoundStreamMaker = std::function<std::unique_ptr<ISoundStream>()>;
