#pragma once

#include <QElapsedTimer>
#include <QMetaObject>

#include <functional>

// Holds the event loop of the thread that makes it to at most one turn per period while it is busy, so a
// turn finds many sockets ready at once. Each turn polls every socket watched; with a thousand servers,
// turns that find one message each cost more than the messages. An idle loop is not held: its next event
// is handled as it comes.
class WakePacer
{
public:
    // A period of 0 holds nothing.
    explicit WakePacer(int periodMs = 0);
    ~WakePacer();
    WakePacer(const WakePacer&) = delete;
    WakePacer& operator=(const WakePacer&) = delete;

    // How the rest of a period is waited out; by default a plain sleep. A wait may take what comes meanwhile
    // (datagrams, with their arrival time) as long as it hands it out from the loop.
    void setWait(std::function<void(int milliseconds)> wait) { m_wait = std::move(wait); }

    void setPeriodMs(int periodMs) { m_periodNs = qint64(qMax(0, periodMs)) * 1000000; }
    int periodMs() const { return int(m_periodNs / 1000000); }

private:
    void beforeTurn();

    QMetaObject::Connection m_connection;
    QElapsedTimer m_sinceTurn;
    qint64 m_periodNs;
    std::function<void(int)> m_wait;
};
