#pragma once

#include <QObject>

#include <functional>

// How much of a stream one turn of the event loop gets through: an event that posts itself again marks
// the turns, and the largest growth of `count` between two of them is kept. Watches from construction on.
class TurnWatch
{
public:
    explicit TurnWatch(std::function<qint64()> count) : m_count(std::move(count)), m_atTurn(m_count())
    {
        post();
    }

    int turns() const { return m_turns; }
    qint64 largestTurn() const { return m_largest; }

private:
    void post()
    {
        QMetaObject::invokeMethod(
            &m_marker,
            [this] {
                const qint64 now = m_count();
                m_largest = qMax(m_largest, now - m_atTurn);
                m_atTurn = now;
                ++m_turns;
                post();
            },
            Qt::QueuedConnection);
    }

    std::function<qint64()> m_count;
    qint64 m_atTurn = 0;
    qint64 m_largest = 0;
    int m_turns = 0;
    QObject m_marker; // takes the event still posted with it
};
