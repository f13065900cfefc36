#pragma once

// Shared by the parts of the tool properties dock (ovbDock_ToolProperties*.cpp) only.

#include <QPen>

namespace ovbToolPropertiesPrivate {
// The frame of a section in the inspection preview: green when good, red when not.
QPen sectionPen(bool good);
bool isAdministrator();
} // namespace ovbToolPropertiesPrivate
