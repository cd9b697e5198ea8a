#include "wakepacer.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <chrono>
#include <thread>

WakePacer::WakePacer(int periodMs) : m_periodNs(qint64(periodMs) * 1000000)
{
    m_sinceTurn.start();
    // Direct: the wait must happen on the loop's own thread, right before it would poll.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                        [this] { beforeTurn(); }, Qt::DirectConnection);
}

WakePacer::~WakePacer()
{
    QObject::disconnect(m_connection);
}

void WakePacer::beforeTurn()
{
    // A turn that comes sooner than the period after the last one waits out the rest: whatever arrives
    // meanwhile is handled in the one turn after.
    if (m_periodNs == 0)
        return;
    const qint64 left = m_periodNs - m_sinceTurn.nsecsElapsed();
    if (left > 0) {
        if (m_wait)
            m_wait(int((left + 999999) / 1000000));
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
    m_sinceTurn.restart();
}
