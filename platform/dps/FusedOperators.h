#pragma once
// The short cuts of the drawing stream: runs of several operators that the
// drawing client sends by the thousand (a chart's point markers and
// columns, an axis's ticks, a shape filled in its own colour before its
// outline), handed to the paint engine in one call instead of object by
// object. Each row of the table says
//   - which run it stands for: its operators, as PostScript text;
//   - how it recognises the run from the sequence's bytes;
//   - the one engine call it makes; and
//   - which object of the run a failure names, from the step the engine's
//     error reports (PostScriptError::step), so that an error reads as the
//     objects one by one would make it read.
// A row's call paints and leaves the state exactly as the run's objects
// would one by one; tests hold every row to that against the same objects
// with their operators sent by text name, which no row matches.
//
// The interpreter asks the rows at each object of a little-endian sequence,
// those that start with that kind of object, in table order; an object that
// no row takes runs as itself.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/MarkerMemo.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vorn {

class PaintEngine;

// What a row read of the run it matched. Only the fields of that row are
// set; the rest are left as they are.
struct FusedRun {
    std::size_t first = 0; // the run's first object
    std::size_t last = 0;  // and its last
    // The operator an object of the run at a known place: a shape's fill,
    // a column's rectfill.
    std::size_t operatorAt = 0;
    // The colour set in a saved state before a fill, when there is one.
    const double* rgb = nullptr;
    double colour[3];
    // Where the operands of a fill in a saved state begin, past its gsave
    // and colour, for the gsave at colourOf: the rows of a fill in a saved
    // state read it once between them.
    std::size_t colourOf = ~std::size_t(0);
    std::size_t afterColour = 0;
    // A point marker: its first point, the line width of its outline and
    // the deltas of its sides.
    double x, y, width;
    std::size_t sides = 0;
    double deltas[2 * MarkerMemo::maxSides];
    // A column's outline.
    double outline[4];
    // Lent by the interpreter for each match: the rectangles of a fill, or
    // the numbers of a run of moves and lines (four a pair).
    std::vector<double>* numbers = nullptr;
};

// The kind of object a run starts with.
enum class FusedStart { Gsave, Number };

struct FusedOperator {
    const char* name;
    const char* operators;
    FusedStart start;
    // Fills run and says yes when the objects from at are this row's run
    // and the one call may stand for them.
    bool (*match)(const BinaryObjectSequence& sequence, std::size_t at, const PaintEngine& engine, FusedRun& run);
    // Throws PostScriptError as the run's objects would, its step set.
    void (*call)(PaintEngine& engine, const FusedRun& run);
    // The object whose operator a failure at step names.
    std::size_t (*failedObject)(const FusedRun& run, std::size_t step);
};

// Every row, in the order the interpreter asks them.
std::span<const FusedOperator> fusedOperators();
// The rows whose runs start with an object of kind start, in order.
std::span<const FusedOperator> fusedOperatorsStartingWith(FusedStart start);

}  // namespace vorn
