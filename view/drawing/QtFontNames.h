#pragma once
// The PostScript name the program keeps for a font chosen in the platform's
// font dialog or dropped from another program: the three standard families
// by their PostScript names and variants, any other family by its name.

#include <QFont>

#include <string>

namespace vorn {

std::string postScriptNameOf(const QFont& font);
// The point size of the font; 0 when it has none.
float pointSizeOf(const QFont& font);

}  // namespace vorn
