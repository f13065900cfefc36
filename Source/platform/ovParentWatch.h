#pragma once

#include <QString>

// A companion program that lives only as long as the program that started it: ORVI hands its
// process ID in the environment, and the companion asks the kernel to end it (SIGTERM) when its
// parent goes, for whatever reason (quit, crash, kill).
namespace ovParentWatch {
// The environment variable that carries the starting program's process ID.
inline QString variableName()
{
    return QStringLiteral("ORVI_PARENT_PID");
}

// Asks for SIGTERM at the parent's end. The expected parent is the one named in the environment
// or, without one, the parent found now. False when that parent has already gone (or is not the
// parent): the caller then ends at once, as nobody would signal it any more.
[[nodiscard]] bool endWithParent();

// Lifts the request, for the one moment the program must outlive its parent on purpose (it ends
// the parent itself before it opens an installer).
void outliveParent();
} // namespace ovParentWatch
