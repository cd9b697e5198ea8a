/*
 * Registers the compiled-in Qt resources, guarded by a function-local flag.
 */
#include "vtrresources.h"

#include <QtGlobal>

void vtrInitResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(resources);
}
