/*
 * Holds the session as a function-local static in its Console variant.
 */
#include "consolesession.h"

#include "sessionstate.h"

SessionState& consoleSession()
{
    static SessionState session(SessionState::Variant::Console);
    return session;
}
