#pragma once
// How the sheet view tells the cell format inspector about its current cell
// and range: the panels install the loader at start-up; with none installed
// the view tells no one.

#include "engine/CellAddress.h"

#include <functional>

namespace vorn {

class Sheet;
struct Format;

using CellFormatPanelLoader = std::function<void(const Format& format, CellAddress start, CellAddress end, Sheet& sheet)>;

void setCellFormatPanelLoader(CellFormatPanelLoader loader);
const CellFormatPanelLoader& cellFormatPanelLoader();

}  // namespace vorn
