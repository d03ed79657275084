#pragma once
// The text of one cell as the sheet painter draws it, in sheet coordinates
// with y down: placed by the cell's alignment and baseline, in its format's
// font and text colour, with "#" characters for a number too wide for its
// column, wrapped over lines, repeated across the cell, underlined, and
// clipped to the cell only when it does not fit (text that fits joins the
// pending text run of dpsc). The spill cell of a row (a string beside the
// painted columns whose text reaches into them) is always clipped and drawn
// as it is.

#include "engine/Geometry.h"

namespace vorn {

class ACell;
class Cells;

// The working text of one painting pass: the display step may write the
// text into text, the "#" fill writes its characters there, and the
// repeated text of fill alignment goes into fill. The painter owns them for
// the length of its call.
struct CellTextBuffers {
    static constexpr int kSize = 2000;
    char text[kSize];
    char fill[kSize];
};

// The cell of a visible slot. textRect is its text rectangle (the columns
// its text covers); columnLeft and columnWidth are those of the slot's own
// column, which centring and the "#" test go by.
void drawCellText(ACell* cell, const VRect& textRect, double columnLeft, double columnWidth, Cells* cells,
                  CellTextBuffers& buffers);

// A row's spill cell. Centred text is centred on the cell's own column, even
// when that column lies outside the painted columns.
void drawSpillCellText(ACell* cell, const VRect& textRect, Cells* cells, CellTextBuffers& buffers);

}  // namespace vorn
