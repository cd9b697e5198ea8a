#pragma once

// The two user preferences voice playback follows, read at each use so a change applies at once.
// The console supplies them; the monitor has none (no scaling, never muted).
class IVoiceSettings
{
public:
    virtual ~IVoiceSettings() = default;
    virtual int voiceVolume() const = 0; // percent; 100 leaves the samples alone
    virtual bool muteVoice() const = 0;
};
