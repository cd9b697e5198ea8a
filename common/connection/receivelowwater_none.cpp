/*
 * Takes no mark, so ReceiveBatcher holds no socket and its timer never starts.
 */
#include "receivelowwater.h"

namespace receivelowwater {

bool set(qintptr, int)
{
    return false;
}

} // namespace receivelowwater
