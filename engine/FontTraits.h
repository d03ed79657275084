#pragma once
// Bold and italic traits of a font, read from and written into its
// PostScript name ("Helvetica-BoldOblique", "Times-Roman", "Courier-Bold"):
// the family, then after a hyphen the style words. This is how the engine
// turns a font into its bold, italic or plain form; which installed font a
// name stands for is the font provider's business.

#include <string>
#include <string_view>

namespace vorn {

bool fontNameHasBold(std::string_view name);
// Italic or Oblique.
bool fontNameHasItalic(std::string_view name);
// The name of the same family with the given traits: the family's own
// words for upright ("Roman" where it uses it) and slanted ("Oblique" or
// "Italic") forms, other style words ("Light", "Medium", "Narrow") kept
// where they make sense.
std::string fontNameWithTraits(std::string_view name, bool bold, bool italic);

}  // namespace vorn
