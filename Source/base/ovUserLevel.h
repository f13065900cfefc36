#pragma once

#include <QMetaType>

// The rights of the person at the workstation. Level 1 unlocks the editing and
// rewriting of templates; every lock check compares against it.
enum USER_LEVEL
{
    USER_LEVEL_NONE = 0,
    USER_LEVEL_ADMIN = 1
};

Q_DECLARE_METATYPE(USER_LEVEL)
