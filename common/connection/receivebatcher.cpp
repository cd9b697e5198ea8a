#include "receivebatcher.h"

#include "receivelowwater.h"

#include <QAbstractSocket>

ReceiveBatcher::ReceiveBatcher(int periodMs, QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ReceiveBatcher::tick);
    setPeriodMs(periodMs);
}

ReceiveBatcher::~ReceiveBatcher()
{
    setPeriodMs(0);
}

void ReceiveBatcher::setPeriodMs(int periodMs)
{
    m_periodMs = qMax(0, periodMs);
    if (m_periodMs > 0) {
        m_timer.setInterval(m_periodMs);
        return;
    }
    for (const Held& held : qAsConst(m_held))
        drop(held);
    m_held.clear();
    m_timer.stop();
}

void ReceiveBatcher::hold(QAbstractSocket* socket)
{
    if (m_periodMs == 0)
        return;
    auto it = m_held.find(socket);
    if (it != m_held.end()) {
        // Still held from before (a batch that reached the mark): it waits on from now.
        it->since = m_ticks;
        return;
    }
    const qintptr descriptor = socket->socketDescriptor();
    if (!receivelowwater::set(descriptor, kBatchBytes))
        return;
    m_held.insert(socket, Held{descriptor, m_ticks});
    // Runs only while something is held: a monitor of quiet servers has no tick.
    if (!m_timer.isActive())
        m_timer.start();
}

void ReceiveBatcher::release(QAbstractSocket* socket)
{
    auto it = m_held.find(socket);
    if (it == m_held.end())
        return;
    if (socket->socketDescriptor() == it->descriptor)
        drop(*it);
    m_held.erase(it);
    if (m_held.isEmpty())
        m_timer.stop();
}

void ReceiveBatcher::tick()
{
    ++m_ticks;
    // Held for at least one whole period: what waits below the mark is read now.
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (m_ticks - it->since >= 2) {
            drop(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    if (m_held.isEmpty())
        m_timer.stop();
}

void ReceiveBatcher::drop(const Held& held)
{
    receivelowwater::set(held.descriptor, 1);
}
