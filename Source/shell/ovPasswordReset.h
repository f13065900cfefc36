#pragma once

#include <QString>

class QTextStream;

// Recovery of a forgotten administrator password from the command line: after a typed
// confirmation the password store is removed, so the next request for administrator rights
// sets a new password. It needs only the user's own rights over the store, and no display.
namespace ovPasswordReset {
// "--reset-admin-password"
QString option();

// Tells what will be removed on `out`, reads one line of confirmation from `in` ("yes"
// removes) and removes the store. Returns the process exit code: 0 when no store is left,
// 1 when not confirmed, 2 when the store could not be removed.
int run(QTextStream& in, QTextStream& out);
} // namespace ovPasswordReset
