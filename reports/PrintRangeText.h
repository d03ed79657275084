#pragma once
// The parts of a print-range text: a chart page ("g=" and a chart name), or
// an optional quoted sheet name (followed by "!", "::", both or neither), a
// cell, range or label, and the titles after the first "s=" (side) and "t="
// (top). The titles are searched for outside the quoted sheet name only.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct PrintRangeParts {
    enum class Kind { Nothing, Chart, Cells };
    Kind kind = Kind::Nothing;
    std::string chartName;
    std::optional<std::string> sheetName;
    std::string cells;  // from the address or label on
    std::optional<std::string> sideTitle;
    std::optional<std::string> topTitle;
};

// Nothing for an empty text, an unclosed quote or a text starting "[".
PrintRangeParts splitPrintRange(std::string_view text);

}  // namespace vorn
