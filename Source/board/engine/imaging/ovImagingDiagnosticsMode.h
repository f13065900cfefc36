// Who is told when the function debug mode of the image routines is switched: the viewer of
// their intermediate images closes its windows when it ends.
#pragma once

namespace ovImagingDiagnostics {
using ModeListener = void (*)(bool on);
// Installed once by the application; null removes it. Called on the thread that switches.
void setModeListener(ModeListener listener);
} // namespace ovImagingDiagnostics
