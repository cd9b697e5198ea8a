#pragma once

#include <QString>

// PCM layout the outputs play: 16-bit signed little-endian samples.
struct SoundFormat
{
    int channels = 1;
    int sampleRate = 11025;
    int bitsPerSample = 16;
    int blockAlign() const { return channels * bitsPerSample / 8; }
    int bytesPerSecond() const { return blockAlign() * sampleRate; }
};

// Told when the device has finished with a buffer. May be called on any thread, so an implementation
// does nothing but hand the news to its own thread.
class ISoundDeviceClient
{
public:
    virtual ~ISoundDeviceClient() = default;
    virtual void soundBufferDone(int buffer) = 0;
};

// One open playback stream fed from a few fixed buffers the caller owns. Every operation that fails
// returns false and, where it has one, a text saying why.
class ISoundDevice
{
public:
    static constexpr int kMaxBuffers = 3;

    virtual ~ISoundDevice() = default;
    virtual bool open(const SoundFormat& format, ISoundDeviceClient* client, QString* error) = 0;
    // The buffer memory stays valid and in place from prepare() until unprepare().
    virtual bool prepare(int buffer, const char* data, int capacity, QString* error) = 0;
    // Plays the first `bytes` of a prepared buffer after whatever was written before; the buffer is
    // the device's until soundBufferDone(buffer).
    virtual bool write(int buffer, int bytes, QString* error) = 0;
    virtual bool unprepare(int buffer) = 0;
    // Lets what was written finish playing; no completion follows.
    virtual bool close(QString* error) = 0;
};
