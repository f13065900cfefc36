#pragma once

// Who asks the robot library for a robot: the library itself, or a view on a drop of the
// robot drag text at a position.
enum CalledBy
{
    CalledByLibrary = 0,
    CalledByDrop = 1
};
