/*
 * Defines the category under which saved-server messages are logged.
 */
#include "serverslogging.h"

Q_LOGGING_CATEGORY(lcServers, "vtr.servers")
