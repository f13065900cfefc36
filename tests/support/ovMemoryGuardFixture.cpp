// Linked into every test of the layers that read pictures: the guard that cannot bite, set before
// main so that no test runs a moment under another.
#include "ovMemoryGuard.h"

extern "C" {
// Named by the linker so that this file is taken from the fixtures' library.
extern const int ovTestGuardThatCannotBite;
const int ovTestGuardThatCannotBite = [] {
    ovMemoryManager::setGuardWhenUnsetKB(ovTest::kGuardThatCannotBiteKB);
    return ovTest::kGuardThatCannotBiteKB;
}();
}
