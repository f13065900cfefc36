/*
 * Defines the trace category, which by default passes warnings and worse.
 */
#include "platform/ovTrace.h"

Q_LOGGING_CATEGORY(ovTrace, "orvi.trace", QtWarningMsg)
