#pragma once
// The ranges of a chart as text: the sheet's name in double quotes, "!",
// then the range ("\"Sheet1\"!A1:C5"); and ranges set from text, a
// reference or a label name of the workbook.

#include "engine/CellAddress.h"

#include <cstdint>
#include <string>

namespace vorn {

class Graph;

std::string getRangeString(Graph& graph);
// "" for an extra range that is not set; the bare range when the workbook
// knows no sheet of its key.
std::string getRangeString(Graph& graph, int extra);
// Text that is neither a reference nor a label leaves the data range as
// it was, and clears an extra range. A range outside its sheet changes
// nothing; the answer then says why (Graph::rangeOutsideSheet), else it is
// empty.
std::string setRangeString(Graph& graph, const std::string& text);
std::string setRangeString(Graph& graph, int extra, const std::string& text);
// A reference becomes the title range; other text is kept as the name of
// a label, looked up when used.
void setTopTitleRange(Graph& graph, const std::string& text);
void setSideTitleRange(Graph& graph, const std::string& text);
std::string getTopTitleRange(Graph& graph);
std::string getSideTitleRange(Graph& graph);
// The corners and sheet key of a title range, a label's looked up; 0 when none.
int resolveTopTitleRange(Graph& graph, CellAddress& start, CellAddress& end, std::uint16_t& sheet);
int resolveSideTitleRange(Graph& graph, CellAddress& start, CellAddress& end, std::uint16_t& sheet);

}  // namespace vorn
