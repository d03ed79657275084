#pragma once
// The interpreter's state between evaluations: one evaluation context per
// nesting depth, the depth itself, and the two flags recalculation reads.
// Evaluating a stale cell on demand runs one depth deeper, on that depth's
// context, so a handler's working values on its own stack survive the read.
// Everything here is process-wide and belongs to the one thread that runs
// the sheets.

#include "platform/foundation/Zone.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class Stack;

// SAME( calls that may nest inside one evaluation.
inline constexpr int kSameSlots = 64;
// Depths 0 to this run; an evaluation that would run deeper is refused.
inline constexpr int kMaxEvalDepth = 450;

// One evaluation context.
struct PreInit {
    Stack* stack = nullptr;
    // For each SAME( level: the program that was running when the call
    // began, its length, and the position to resume at.
    const std::uint8_t* savedPrograms[kSameSlots] = {};
    std::size_t savedLengths[kSameSlots] = {};
    std::size_t savedPositions[kSameSlots] = {};
    Zone* zone = defaultZone();

    // Sets up the stack and clears the saved slots.
    void init();
    // Frees the stack.
    void free();
};

// -1 while no evaluation runs; raised on entry to an evaluation and lowered
// on its exit.
extern int evalDepth;
// Set to -1 when an evaluation was refused at the nesting limit; read and
// cleared by recalculation.
extern int refOverflow;
// The position in its sheet's formula list of the cell that was refused.
extern int stoppedAt;

// The contexts set up so far, by depth (see contextAtDepth).
extern std::vector<PreInit*> readyContexts;
// Sets up the contexts down to that depth.
PreInit& setUpContextAtDepth(int depth);

// The context of a depth (0 or more), set up the first time it is reached
// and kept for reuse. The record stays where it is while deeper contexts are
// added.
inline PreInit& contextAtDepth(int depth) {
    if (static_cast<std::size_t>(depth) < readyContexts.size()) return *readyContexts[static_cast<std::size_t>(depth)];
    return setUpContextAtDepth(depth);
}
// How many contexts are set up, and the capacity of the context array (0,
// then 16, growing by 16).
int contextCount();
int contextCapacity();
// Frees every context and the array.
void freeStackCache();

}  // namespace vorn
