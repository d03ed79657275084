#pragma once
// What the engine uses of the sheet view without knowing it: the view itself
// as an opaque handle, and the routine that draws a cell's border edges. The
// view layer installs its routine at start-up; until it does, borders draw
// nothing, so headless code never needs a drawing context.

#include "engine/Geometry.h"

namespace vorn {

class ACell;
class SheetView;

// cell, the cell's rectangle in sheet coordinates, the clip rectangle (empty
// for no clipping) and the format's border kind (1 thin, 2 double).
using BorderRoutine = void (*)(ACell* cell, const VRect& cellRect, const VRect& clip, int kind);

// Installs the routine; null removes it. Returns the routine it replaced.
BorderRoutine setBorderRoutine(BorderRoutine routine);

// Draws through the installed routine; nothing without one.
void _doBorder(ACell* cell, const VRect& cellRect, const VRect& clip, int kind);

}  // namespace vorn
