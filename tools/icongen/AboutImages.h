#pragma once
// The six pictures of the about box, drawn for this program.

#include <QString>

namespace vorn {

// Writes Background, Stars, Foreground, VornIILogo, VornIINumber and
// Credits as PNG files into folder; false when one cannot be written.
bool drawAboutImages(const QString& folder);

}  // namespace vorn
