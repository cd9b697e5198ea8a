#pragma once

class QString;

// Who hears of an output's errors and of the end of a stretch of talk. One listener serves all outputs
// of a server: a signal connection per output would cost more than an idle output itself.
class IWavOutListener
{
public:
    virtual ~IWavOutListener() = default;
    virtual void wavOutError(const QString& err) = 0;
    virtual void wavOutFinished(int player) = 0;
};
