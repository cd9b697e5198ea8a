#pragma once

class IVTRNetMessage;

// Where the simulated server's messages go: one console, or every console that follows the game.
class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    virtual void send(const IVTRNetMessage& msg) = 0;
};
