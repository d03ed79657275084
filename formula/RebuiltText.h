#pragma once
// The formula text written again from a compiled program whose references
// were moved in place: each address and range token of the old text is
// replaced by the operand's current reference, everything else (labels,
// names, sheet prefixes, strings, spacing) is kept byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// The separator a rebuilt range is written with: the ellipsis U+2026.
inline constexpr std::string_view kRangeEllipsis = "\xE2\x80\xA6";
// How a reference whose cells are gone is written; the compiler reads it
// back as the same lost reference.
inline constexpr std::string_view kLostReferenceText = "!ADRS";

// The text rebuilt from the program (length bytes) and the text it was
// compiled from. A token whose span does not lie in the text, or overlaps
// the one before, is left as it stands. Sized from what is written: no
// limit on the length or on the number of references.
std::string rebuiltFormulaText(const std::uint8_t* program, std::size_t length, std::string_view text);

}  // namespace vorn
