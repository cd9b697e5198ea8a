/*
 * Accepts a login when one account matches both user and password exactly.
 */
#include "simulatorconfig.h"

bool SimulatorConfig::accepts(const QString& user, const QString& password) const
{
    for (const SimulatorAccount& a : accounts) {
        if (a.user == user && a.password == password)
            return true;
    }
    return false;
}
