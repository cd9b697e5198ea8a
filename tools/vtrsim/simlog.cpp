/*
 * Defines the logging category that the simulator's diagnostics go through.
 */
#include "simlog.h"

Q_LOGGING_CATEGORY(lcSim, "vtrsim")
