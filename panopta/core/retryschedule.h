#pragma once

// When a watched server is tried again. A server that cannot be reached is retried after a wait that
// doubles from 5 s up to 5 min, so a server that is down for a day costs a few hundred attempts instead of
// seventeen thousand; a refused login waits 10 min, because retrying a wrong password every few seconds
// floods the server's log and trips its ban rules. A login starts the growth afresh.
class RetrySchedule
{
public:
    struct Waits
    {
        int firstMs = 5000;
        int longestMs = 5 * 60 * 1000;
        int refusedLoginMs = 10 * 60 * 1000;
    };

    RetrySchedule() = default;
    explicit RetrySchedule(const Waits& waits) : m_waits(waits), m_next(waits.firstMs) {}

    const Waits& waits() const { return m_waits; }
    void setWaits(const Waits& waits);

    // The wait after a failed attempt; each call doubles the next one, up to the longest.
    int afterFailure();
    int afterRefusedLogin() const { return m_waits.refusedLoginMs; }
    // After a login the next failure waits the shortest time again.
    void reset() { m_next = m_waits.firstMs; }

private:
    Waits m_waits;
    int m_next = m_waits.firstMs;
};
