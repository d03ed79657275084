#pragma once
// Pictures in a PostScript file. A context that writes PostScript text has
// no painter to hand a picture to, so the picture goes into the file as an
// RGB colour image whose samples follow the operator in hex. It is placed
// in a rectangle of the current user space and shows upright whichever way
// that space's y axis points (the file's code compares the current matrix
// with the default one). Transparent parts are laid on white, since a
// Level 2 image has no transparency.

#include <QImage>
#include <QRectF>

#include <string>

namespace vorn {

// The most samples a side that a picture keeps in a file; larger pictures
// are scaled down first.
inline constexpr int kMaxPostScriptImageSide = 4096;
// Pictures are scaled down to what a 300 dpi printer shows of them.
inline constexpr double kPostScriptImageDpi = 300.0;

// The PostScript text that draws image into rect (user-space units, taken
// as points for the sample count); empty when there is nothing to draw (a
// null image, a rectangle without area or not a number).
std::string postScriptImage(const QImage& image, const QRectF& rect);

}  // namespace vorn
