#pragma once
// A chart's single properties by item number, as the macro language reads
// and changes them: integer, double, text, range, colour, series colour and
// font items, each mapped to a field of the graph or of its renderer. An
// item outside its table reads as 0, 0.0, "", no range or black and changes
// nothing; setters drop the cached picture.

#include "engine/CellAddress.h"
#include "engine/Graph.h"
#include "engine/TbColor.h"

#include <cstdint>
#include <string>

namespace vorn {

class pFont;

inline constexpr int kLastGraphIntItem = 39;
inline constexpr int kLastGraphDoubleItem = 7;

int getItemInt(Graph& graph, int item);
void setItemInt(Graph& graph, int item, int value);
double getItemDouble(Graph& graph, int item);
void setItemDouble(Graph& graph, int item, double value);
// -2 side title, -1 top title, 0 x title, 1 y title, 2 first, 3 second.
std::string getItemString(Graph& graph, int item);
void setItemString(Graph& graph, int item, const std::string& text);
// -2 side title, -1 top title, 0 the data range, 1-6 the extra ranges.
void getItemRange(Graph& graph, int item, CellAddress& start, CellAddress& end, std::uint16_t& sheet);
// False, with nothing changed, for a data or extra range outside its sheet.
bool setItemRange(Graph& graph, int item, CellAddress start, CellAddress end, std::uint16_t sheet);
// 0 background, 1 border, 2 legend, 3 3-D walls, 4 base colour.
ColorWord getItemColor(Graph& graph, int item);
void setItemColor(Graph& graph, int item, ColorWord color);
// Series n; past the chart's colours black, and setting changes nothing.
ColorWord getElementColor(Graph& graph, int n);
void setElementColor(Graph& graph, int n, ColorWord color);
// 0 x title, 1 y title, 2 first title, 3 second title, 4 x labels,
// 5 y labels, 6 legend: the font slot of each; another item has none.
int fontSlotOfItem(int item);
pFont* getItemFont(Graph& graph, int item);
void setItemFont(Graph& graph, int item, const pFont* font);

}  // namespace vorn
