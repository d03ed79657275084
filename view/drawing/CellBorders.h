#pragma once
// The border edges of one cell: 0.25-point strips inside the cell's
// rectangle, one per edge flag of its format (two for the thick kind), in
// the format's border colour, sent as batched rectangle fills. The engine
// reaches this through its border hook, which the drawing set-up installs.

#include "engine/Geometry.h"

namespace vorn {

class ACell;

// cellRect in sheet coordinates (y down); clip the rectangle painted, or one
// of width or height 0 for none; kind 2 thick, any other non-zero thin.
void drawCellBorder(ACell* cell, const VRect& cellRect, const VRect& clip, int kind);

// Makes drawCellBorder the engine's border routine, or takes it away again
// (leaving any other routine alone).
void installCellBorders();
void removeCellBorders();

}  // namespace vorn
