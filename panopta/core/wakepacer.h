#pragma once

#include <QElapsedTimer>
#include <QMetaObject>

// Holds the event loop of the thread that makes it to at most one turn per period while it is busy, so a
// turn finds many sockets ready at once. Each turn polls every socket watched; with a thousand servers,
// turns that find one message each cost more than the messages. An idle loop is not held: its next event
// is handled as it comes.
class WakePacer
{
public:
    static constexpr int kDefaultPeriodMs = 20;

    explicit WakePacer(int periodMs);
    ~WakePacer();
    WakePacer(const WakePacer&) = delete;
    WakePacer& operator=(const WakePacer&) = delete;

private:
    void beforeTurn();

    QMetaObject::Connection m_connection;
    QElapsedTimer m_sinceTurn;
    qint64 m_periodNs;
};
