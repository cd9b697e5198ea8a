/*
 * Defines the store's logging category, with debug messages off by default.
 */
#include "storelogging.h"

Q_LOGGING_CATEGORY(lcStore, "vtr.store", QtInfoMsg)
