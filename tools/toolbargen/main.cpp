// Writes the default tool bar folder named by its one argument: a tool set
// of editing commands and one of workbook commands, each slot a command of
// the command table. Pictures are left out: a slot shows its command's icon.
#include "app/toolbar/ToolBarFolder.h"
#include "platform/kit/CommandTable.h"
#include "workbook/CommandRecord.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vorn;

struct ShelfCommand {
    // Goes into the low bits of the cell type in main, so it must not use kVariableTargetBit
    // itself.
    int id;
    const char* action;
    bool frontWorkbook;  // sent to the front workbook, not the key window
};

struct ToolSet {
    const char* name;
    std::vector<ShelfCommand> commands;
};

// Order matters here: sets are written in list order, and a command's position in its list is its
// index in the grid's cells. The static table is built on the first call and returned by
// reference.
const std::vector<ToolSet>& toolSets() {
    static const std::vector<ToolSet> sets = {
        {"Editing",
         {{1, "copy:", true},          {36, "cut:", true},          {37, "paste:", true},
          {39, "undo:", true},         {38, "redo:", true},         {41, "pasteFormat:", true},
          {42, "pasteValue:", true},   {33, "clearFormat:", true},  {66, "copyDown:", true},
          {67, "copyRight:", true},    {68, "fillSmart:", true},    {69, "fillWithCell:", true},
          {64, "sortRange:", true},    {84, "openFindPanel:", true}, {72, "noBorder:", true},
          {77, "thinBorder:", true},   {78, "wrapRange:", true},    {70, "fontPanel:", true},
          {88, "formulaBuilder:", true}, {62, "blankCell:", true},    {125, "transpose:", true},
          {31, "convertFormulaToValue:", true}, {82, "convertNumStr:", true}}},
        {"Workbook",
         {{28, "newDocument:", false},  {27, "open:", false},         {29, "save:", true},
          {30, "saveAs:", true},        {26, "close:", true},         {73, "print:", true},
          {91, "exportTabText:", true}, {93, "revertToSaved:", true}, {47, "doRecalc:", true},
          {46, "anotherWindow:", true}, {53, "labelInspector:", true}, {98, "globalFormatInspector:", true},
          {52, "insertLabelTable:", true}}},
    };
    return sets;
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 for a bad table or a failed write, and 0 once the
// folder is saved. Both tables are checked in full before the write, so a bad entry leaves the
// target folder untouched.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>/Toolbar.vorn\n", argv[0]);
        return 2;
    }
    ToolBarIndex index;
    // Read by no one: the set-name counter is the personal tool bar's.
    index.lastDefault = 20;
    std::vector<ToolShelfGrid> grids;
    for (const ToolSet& set : toolSets()) {
        ToolShelfGrid grid = ToolShelfGrid::empty(kNewShelfRows, kNewShelfColumns);
        // Keeps the index below within cells. A shorter set is fine: the 13 workbook commands fill
        // cells 0 to 12 and later cells stay as empty() made them.
        if (set.commands.size() > grid.cells.size()) {
            std::fprintf(stderr, "%s: more commands than slots\n", set.name);
            return 1;
        }
        for (std::size_t i = 0; i < set.commands.size(); ++i) {
            const ShelfCommand& command = set.commands[i];
            // Catches a misspelled action here, before it can be stored in a cell.
            if (!isCommandName(command.action)) {
                std::fprintf(stderr, "%s is not a command\n", command.action);
                return 1;
            }
            VornCommandCell cell;
            // The target is folded into the type: "copy:" gives 1 | kVariableTargetBit, while
            // "newDocument:" gives plain 28.
            cell.setType(std::uint32_t(command.id) | (command.frontWorkbook ? kVariableTargetBit : 0u),
                         command.action);
            grid.cells[i].setCommand(std::move(cell));
            grid.cells[i].setImage(QImage());
        }
        // Names and grids grow in the same pass, so a name and its grid share an index.
        index.names.emplace_back(set.name);
        grids.push_back(std::move(grid));
    }
    std::vector<const ToolShelfGrid*> sets;
    // Pointers are taken only now that grids has stopped growing; an earlier push_back could
    // reallocate and leave them dangling.
    for (const ToolShelfGrid& grid : grids) sets.push_back(&grid);
    if (writeToolBarFolder(argv[1], index, sets, false) != ToolBarSaveResult::saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
