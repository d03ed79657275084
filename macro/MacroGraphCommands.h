#pragma once
// The macro commands on the charts of the macro's sheet: making one over a
// range, moving and sizing it, reading its frame, stacking, layering and
// deleting it. Charts are found by name; an empty name finds none, so an
// unnamed shape is never reached by name.

#include "formula/OpcodeTable.h"

#include <string>

namespace vorn {

class Cells;
class Graph;

void doGraphScript(Stack& stack, EvalCall& call);
void doSetGraphXYScript(Stack& stack, EvalCall& call);
void doGetGraphInfo(Stack& stack, EvalCall& call);
void doGraphManipulation(Stack& stack, EvalCall& call);

// The store's first graph of that name; null for an empty name or no store.
Graph* macroGraphNamed(Cells* cells, const std::string& name);

// The frame a new chart starts from when no view shows the sheet.
inline constexpr double kHeadlessViewWidth = 400.0;
inline constexpr double kHeadlessViewHeight = 300.0;

void installMacroGraphCommands();

}  // namespace vorn
