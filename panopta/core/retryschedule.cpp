#include "retryschedule.h"

#include <algorithm>

void RetrySchedule::setWaits(const Waits& waits)
{
    m_waits = waits;
    reset();
}

int RetrySchedule::afterFailure()
{
    const int wait = m_next;
    // Halved before the comparison so a long longest wait can never overflow the doubling.
    m_next = m_next > m_waits.longestMs / 2 ? m_waits.longestMs : m_next * 2;
    return std::min(wait, m_waits.longestMs);
}
