/*
 * Defines the voice logging category, which by default passes warnings and above.
 */
#include "voicelog.h"

Q_LOGGING_CATEGORY(lcVoice, "vtr.voice", QtWarningMsg)
