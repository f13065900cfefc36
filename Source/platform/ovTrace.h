#pragma once

#include <QLoggingCategory>

// Developer traces ("orvi.trace"): silent unless switched on, for example with
// QT_LOGGING_RULES="orvi.trace.debug=true". What the user should see goes through the log hub.
Q_DECLARE_LOGGING_CATEGORY(ovTrace)
