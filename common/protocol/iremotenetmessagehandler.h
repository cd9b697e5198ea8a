/*
 * Gives handler interfaces a common base with a virtual destructor.
 */
#pragma once

class IRemoteNetMessageHandler
{
public:
    virtual ~IRemoteNetMessageHandler() = default;
};
