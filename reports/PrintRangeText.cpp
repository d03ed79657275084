/*
 * Splits a print-range text into its kind, sheet name, cells and titles. It works on views of the
 * caller's text and copies the parts out, so the result does not depend on that text afterwards.
 */
#include "reports/PrintRangeText.h"

namespace vorn {

namespace {

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// The text after the first "x=" or "X=" in text.
std::optional<std::string> after(std::string_view text, char lower) {
    const char upper = static_cast<char>(lower - 'a' + 'A');
    // Testing i + 1 rather than size() - 1 keeps an empty text from wrapping around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if ((text[i] == lower || text[i] == upper) && text[i + 1] == '=') return std::string(text.substr(i + 2));
    return std::nullopt;
}

}  // namespace

PrintRangeParts splitPrintRange(std::string_view text) {
    PrintRangeParts parts;
    text = skipBlanks(text);
    if (text.empty() || text.front() == '[') return parts;
    if (text.size() >= 2 && (text[0] == 'g' || text[0] == 'G') && text[1] == '=') {
        parts.kind = PrintRangeParts::Kind::Chart;
        parts.chartName = std::string(skipBlanks(text.substr(2)));
        return parts;
    }
    std::string_view rest = text;
    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return parts;
        parts.sheetName = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        // Each separator is optional but the order is fixed: "Q1"!::A1 and "Q1"::A1 both leave A1.
        if (!rest.empty() && rest.front() == '!') rest.remove_prefix(1);
        if (rest.substr(0, 2) == "::") rest.remove_prefix(2);
    }
    rest = skipBlanks(rest);
    if (!rest.empty() && rest.front() == '[') return parts;
    parts.kind = PrintRangeParts::Kind::Cells;
    // The titles stay in cells: A1:C9 s=A1 t=B2 is kept whole, with side title "A1 t=B2" and top
    // title "B2". Readers use just the address or label at the start.
    parts.cells = std::string(rest);
    parts.sideTitle = after(rest, 's');
    parts.topTitle = after(rest, 't');
    return parts;
}

}  // namespace vorn
