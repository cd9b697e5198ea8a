#pragma once

// The waits between the attempts of a reconnect: 1 s after the first failure, doubling up to 30 s. Retrying
// at once would turn a server that is down into a busy loop that also floods it.
class ReconnectBackoff
{
public:
    static constexpr int kFirstWaitSeconds = 1;
    static constexpr int kLongestWaitSeconds = 30;

    // The wait before the next attempt; each call doubles the one after.
    int nextWaitSeconds();
    // After a successful login the next failure waits the shortest time again.
    void reset() { m_next = kFirstWaitSeconds; }

private:
    int m_next = kFirstWaitSeconds;
};
