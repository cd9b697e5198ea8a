/*
 * Sets the mark per socket through the SO_RCVLOWAT option.
 */
#include "receivelowwater.h"

#include <sys/socket.h>

namespace receivelowwater {

bool set(qintptr descriptor, int bytes)
{
    // Qt reports -1 when a socket has no native descriptor.
    if (descriptor < 0)
        return false;
    return ::setsockopt(int(descriptor), SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes) == 0;
}

} // namespace receivelowwater
