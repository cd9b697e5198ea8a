/*
 * Hands out reconnect waits of 1, 2, 4, 8, 16, then 30 seconds.
 */
#include "reconnectbackoff.h"

#include <algorithm>

int ReconnectBackoff::nextWaitSeconds()
{
    const int wait = m_next;
    m_next = std::min(m_next * 2, kLongestWaitSeconds);
    return wait;
}
