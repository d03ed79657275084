#pragma once
// A graph on the pasteboard as "VornGraphType" data: one typed stream of
// the font table (record type 20, its length, its bytes) and the graph
// record (12, its length, its bytes). Copying writes it; pasting reads it
// into a new graph of the target sheet, its fonts matched to the target's
// font table and its name "Graph %d" with the smallest free number from 1.

#include "engine/Geometry.h"
#include "platform/foundation/ByteBuffer.h"

#include <string>

namespace vorn {

class Cells;
class Graph;
class Pasteboard;
class Sheet;
class TbFont;
class TypedUnarchiver;

inline constexpr std::uint32_t kGraphPasteFontRecord = 20;
inline constexpr std::uint32_t kGraphPasteGraphRecord = 12;

// The pasteboard data of the graph; empty when the sheet has no such graph.
ByteBuffer graphPasteboardData(Sheet& sheet, int graphNumber);
// The data on the board (null: the general pasteboard) under "VornGraphType";
// nothing when another type is asked for or there is no such graph.
void copyGraphTo(Sheet& sheet, int graphNumber, Pasteboard* board, const std::string& type = std::string());
void copyGraph(Sheet& sheet, int graphNumber);
// Reads the graph type, length and record from an unarchiver past the font
// table and makes a new graph of the store from them. Null on invalid data,
// after the "Paste" alert; nothing is added then.
Graph* pasteGraph(Cells& cells, TypedUnarchiver& unarchiver, const VRect& rect, const TbFont* fonts);
// The whole pasteboard data pasted into the sheet, which is marked changed;
// 1 when a graph was made, 0 after an alert.
int pasteGraphData(Sheet& sheet, const ByteBuffer& data);

}  // namespace vorn
