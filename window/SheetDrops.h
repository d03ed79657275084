#pragma once
// What a drop on a sheet view carries, read in order of preference: a
// command (a button at the point), a shape, a colour, a pattern or a font
// from the wells (the cell or graph element under the point), text (pasted
// into the selection), a platform colour, and files (image objects).
// Refused data (a truncated shape number, a colour of the wrong length, a
// shape number that is no shape) beeps and changes nothing.

#include "panels/ColorDragData.h"

#include <QPoint>

class QMimeData;

namespace vorn {

class SheetView;

// The shape number's drag data: four bytes, low byte first.
QByteArray shapeDragData(int shape);

bool takeSheetDrop(SheetView& view, const QMimeData& data, const QPoint& windowPoint);
// Makes every sheet view take drops through takeSheetDrop.
void installSheetDrops();

}  // namespace vorn
