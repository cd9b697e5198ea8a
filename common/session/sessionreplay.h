#pragma once

#include "iremoteservermessagehandler.h"
#include "messagetable.h"
#include "sessionstate.h"

#include <cstdint>

// A session of its own that recorded server messages are handled into, at the moment each arrived: the
// rewound map and an opened replay show this state. It uses the same update functions as the live
// handlers, so there is one way a message changes a session; it plays no voice and shows nothing.
class SessionReplay : public IRemoteServerMessageHandler
{
public:
    SessionReplay();
    ~SessionReplay() override;
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    SessionState& state() { return m_state; }
    const SessionState& state() const { return m_state; }

    // Handles one payload (type byte first) as if it arrived at `localTime`; the state's clock stays there.
    // A payload that does not read or apply is skipped: false.
    bool apply(double localTime, const uint8_t* payload, int length);
    // Moves the state's clock on to a moment without a message (playback between messages).
    void holdAt(double localTime) { m_state.holdClockAt(localTime); }

    VTR_SERVER_MESSAGE_HANDLER_OVERRIDES

private:
    SessionState m_state;
    MessageList m_messages;
};
