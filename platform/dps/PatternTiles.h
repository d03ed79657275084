#pragma once
// Native tiles of the fill patterns: one repeat of pattern n drawn in a
// colour on a transparent ground, at the resolution of the device, as a
// texture brush anchored at the origin of the space it is used in. Pattern
// space has y pointing up; yDown says whether that space runs down the
// device, so the pattern still shows upright. Tiles are cached.

#include <QBrush>
#include <QColor>
#include <QImage>

namespace vorn {

//
// Tiles for printing are drawn without antialiasing and hold the colour in
// every pixel, with the pattern in the alpha channel alone: PDF output keeps
// the alpha as a mask and may compress the colour lossily, which a single
// colour survives.

// The tile image alone (without the brush's scaling), for tests and wells.
QImage fillPatternTile(int number, QColor color, double deviceScale, bool yDown, bool forPrinting = false);

// A brush that paints pattern n in the colour at the given scale of device
// pixels per unit.
QBrush fillPatternBrush(int number, QColor color, double deviceScale, bool yDown, bool forPrinting = false);

}  // namespace vorn
