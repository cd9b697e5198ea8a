#include "voicestartqueue.h"

#include "cwavout.h"
#include "util.h"

#include <algorithm>

VoiceStartQueue::VoiceStartQueue(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VoiceStartQueue::tick);
}

VoiceStartQueue::~VoiceStartQueue()
{
    for (CWavOut* output : m_pending)
        output->m_startQueued = false;
}

void VoiceStartQueue::add(CWavOut* output)
{
    if (!output || output->m_startQueued)
        return;
    output->m_startQueued = true;
    m_pending.push_back(output);
    updateTimer();
}

void VoiceStartQueue::remove(CWavOut* output)
{
    if (!output || !output->m_startQueued)
        return;
    output->m_startQueued = false;
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), output), m_pending.end());
    updateTimer();
}

int VoiceStartQueue::startDue(double now)
{
    int started = 0;
    // Starting plays the first buffers, and a device may report them at once: an output may leave or come
    // back meanwhile, so each is looked at in a copy of the list and kept only while it still waits.
    const std::vector<CWavOut*> waiting = m_pending;
    for (CWavOut* output : waiting) {
        if (!output->m_startQueued)
            continue;
        if (output->isDueToStart(now)) {
            if (!output->start())
                continue;
            ++started;
        }
        if (output->isPlaying() || output->queued() == 0)
            remove(output);
    }
    return started;
}

void VoiceStartQueue::tick()
{
    const int count = startDue(getcurtime());
    if (count > 0)
        emit started(count);
}

void VoiceStartQueue::updateTimer()
{
    if (m_pending.empty())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}
