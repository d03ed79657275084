#pragma once
// The painter of a sheet: one rectangle of one store, drawn through dpsc and
// measured with dpm, in sheet coordinates with y down. It paints the ground,
// the floating graphs by layer, the cell backgrounds, the shading of the
// highlighted range, the grid, the text of every visible cell (long strings
// spilling over empty neighbours, "#" for numbers too wide for their
// column), the borders, and the knobs of the selected graph. It keeps
// nothing between calls; every view that shows or prints cells calls it.

#include "engine/CellAddress.h"
#include "engine/Geometry.h"

namespace vorn {

class Cells;
class Graph;

// rect is the rectangle to paint; ul and lr the corners of the highlighted
// range (CellAddress::none() for none); selectedGraph the number of the
// graph whose knobs are drawn (-1 for none); onlyGraph -1 for a full redraw,
// else the number of one chart to draw alone over what is already shown;
// onScreen non-zero for the screen. Returns 0 when the store's drawing
// switch is off (nothing is sent), else -1. The graphics state is left as
// found and nothing is left pending in dpsc.
int drawSheet(const VRect& rect, CellAddress ul, CellAddress lr, int selectedGraph, int onlyGraph, int onScreen,
              Cells* cells);

// A printed page's part of the sheet: drawSheet off screen with nothing
// highlighted, but only the cells of the rows and columns that begin inside
// rect before its closing grid line, without text spilling in from cells
// off the page, so that nothing the page does not show reaches a printed
// file. The page's closing grid lines are drawn.
int drawSheetPage(const VRect& rect, Cells* cells);

// What draws a graph for the painter: bounds is (0, 0, frame width, frame
// height) in the graph's own coordinates (origin at its lower-left corner, y
// up). The charts layer installs its routines; until it does, graphs keep
// their place in the layer order but draw nothing.
using GraphDrawRoutine = void (*)(Graph* graph, const VRect& bounds);
// Whether draw, on screen, paints every pixel inside the graph's frame with
// an opaque colour, so nothing painted under it can show.
using GraphCoverRoutine = bool (*)(const Graph* graph);

struct GraphDrawRoutines {
    GraphDrawRoutine draw = nullptr;
    GraphDrawRoutine drawSelectedDots = nullptr;
    GraphCoverRoutine coversFrame = nullptr;
};

// Installs the routines (null members for none); returns those replaced.
GraphDrawRoutines setGraphDrawRoutines(GraphDrawRoutines routines);

}  // namespace vorn
