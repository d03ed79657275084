/*
 * Holds one border routine for the whole program in a file-local pointer; setBorderRoutine swaps
 * it and _doBorder forwards to whatever is there.
 */
#include "engine/ViewServices.h"

namespace vorn {

namespace {

BorderRoutine installedBorderRoutine = nullptr;

}  // namespace

BorderRoutine setBorderRoutine(BorderRoutine routine) {
    const BorderRoutine previous = installedBorderRoutine;
    installedBorderRoutine = routine;
    return previous;
}

void _doBorder(ACell* cell, const VRect& cellRect, const VRect& clip, int kind) {
    if (installedBorderRoutine) installedBorderRoutine(cell, cellRect, clip, kind);
}

}  // namespace vorn
