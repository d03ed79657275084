// The graph commands of a workbook window: charts made and removed with
// undo, the chart tool, the graph table keyed by number, and reading and
// writing the current range for other programs. The undo of a removal keeps
// the graph's whole record, so everything about it comes back.

#include "workbook/WorkbookMgr.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Pasteboard.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/WorkbookListener.h"

#include <array>
#include <string_view>

namespace vorn {

namespace {

// Making and restoring a graph both file under the create names, clearing under the clear names,
// so the names follow what was last done to the graph.
constexpr const char* kUndoCreateGraph = "Undo Create Graph";
constexpr const char* kRedoCreateGraph = "Redo Create Graph";
constexpr const char* kUndoClearGraph = "Undo Clear Graph";
constexpr const char* kRedoClearGraph = "Redo Clear Graph";

// The types other programs may send or ask for.
constexpr std::array<std::string_view, 8> kSharedTypes{
    TbAsciiPboardType, TbGraphPboardType, TbCellPboardType, VornToFolioPboardType,
    "TbFontType",      "TbPatternType",   "TbColorType",    "TbShapeType"};

bool isSharedType(const std::string& type) {
    for (std::string_view shared : kSharedTypes)
        if (type == shared) return true;
    return false;
}

// The graph table is keyed by the number in decimal text, so graph 12 is under "12".
std::string graphKey(int number) { return std::to_string(number); }

}  // namespace

// Makes a chart on the sheet being shown and returns its number, or -1 if there is no sheet or the
// engine makes no graph.
int WorkbookMgr::createGraphAt(const VRect& frame, int type, CellAddress start, CellAddress end) {
    Sheet* sheet = theSheet();
    if (!sheet) return -1;
    Graph* graph = sheet->createGraphWithRect(frame, type, start, end, 1);
    if (!graph) return -1;
    // The undo keeps the number and the sheet's key instead of the pointer, because the graph may
    // have been removed and read back by the time it runs.
    const int number = graph->graphNumber;
    const std::uint16_t key = sheet->sheetKey;
    sheet->redrawGraph(number);
    fileUndoGroup(undoManager_, kUndoCreateGraph, kRedoCreateGraph,
                  [this, key, number, start, end] { clearGraphOnSheet(key, number, start, end); });
    if (listener_) listener_->selectGraph(number);
    return number;
}

void WorkbookMgr::clearGraphNumber(int number, CellAddress start, CellAddress end) {
    // Turns the shown sheet into its key, so that the undo filed further on finds the same sheet
    // whichever one is showing then.
    if (Sheet* sheet = theSheet()) clearGraphOnSheet(sheet->sheetKey, number, start, end);
}

// Removes a graph and files restoreGraph as the undo; restoreGraph in turn files this method, so
// the two alternate. A sheet or graph that is not found ends the call with no undo step.
void WorkbookMgr::clearGraphOnSheet(std::uint16_t key, int number, CellAddress start, CellAddress end) {
    Sheet* sheet = getSheetForKey(key);
    Graph* graph = sheet ? sheet->cells.findGraph(number) : nullptr;
    if (!graph) return;
    // The record has to be written while the graph still exists, before the clearing below.
    ByteBuffer record = graph->writeGraphRecord();
    if (listener_) listener_->graphCleared(key, number);
    sheet->clearGraph(number, 1);
    // Drops the document's table entry as well; sheet->clearGraph works on the sheet.
    clearGraph(number);
    tellGraphInspectorRemoved(sheet, number);
    // The closure owns the record, which is all that the restore needs to rebuild the graph.
    fileUndoGroup(undoManager_, kUndoClearGraph, kRedoClearGraph,
                  [this, key, record = std::move(record), start, end] { restoreGraph(key, record, start, end); });
}

int WorkbookMgr::restoreGraph(std::uint16_t key, const ByteBuffer& record, CellAddress start, CellAddress end) {
    Sheet* sheet = getSheetForKey(key);
    if (!sheet) return -1;
    Graph* graph = nullptr;
    try {
        // The record was written by this sheet: its font numbers stand.
        graph = sheet->cells.readGraph(ByteView(record), nullptr);
    } catch (const ArchiveError&) {
        // A record that cannot be read ends the restore here, with no undo step filed and no
        // selection made.
        return -1;
    }
    // The number comes from the graph just read, and the next undo uses it to find that graph.
    const int number = graph->graphNumber;
    sheet->setChanged(1);
    if (sheet->bridge) sheet->bridge->updateLayers(0);
    sheet->redrawGraph(number);
    fileUndoGroup(undoManager_, kUndoCreateGraph, kRedoCreateGraph,
                  [this, key, number, start, end] { clearGraphOnSheet(key, number, start, end); });
    // An undo can run while another sheet is showing, so the graph is selected only if its own
    // sheet is in view.
    if (listener_ && sheet == theSheet()) listener_->selectGraph(number);
    return number;
}

int WorkbookMgr::createBarGraph(int type) {
    closeGraphSelectionWindow();
    Sheet* sheet = theSheet();
    if (!sheet) return -1;
    VRect visible{0.0, 0.0, 0.0, 0.0};
    // The chart is placed by what the window shows, so without a listener or a visible area none
    // is made.
    if (!listener_ || !listener_->visibleRect(sheet->sheetKey, visible)) return -1;
    // Leaves a margin of 40 on each side: a visible area of 600 by 400 at the origin gives a chart
    // of 520 by 320 at 40, 40.
    VRect frame{visible.x + 40.0, visible.y + 40.0, visible.width - 80.0, visible.height - 80.0};
    // If the margins leave less than 40 either way, the chart takes the whole visible area. A
    // width of 110 would leave 30, so it falls back.
    if (frame.width < 40.0 || frame.height < 40.0) frame = visible;
    CellAddress start, end;
    getCurrentRange(start, end);
    return createGraphAt(frame, type, start, end);
}

// Returns this window in every case, even if there was no graph to repaint.
WorkbookMgr* WorkbookMgr::displayGraph(int number) {
    Sheet* sheet = theSheet();
    VRect frame;
    if (sheet && listener_ && sheet->cells.getRectForGraph(frame, number)) listener_->redrawRect(sheet->sheetKey, frame);
    return this;
}

// ---- The graph table ---------------------------------------------------------

int WorkbookMgr::numberOfGraphs() const { return static_cast<int>(document_->tables.graphDict.size()); }

Graph* WorkbookMgr::findGraph(int number) const {
    const auto& table = document_->tables.graphDict;
    const auto found = table.find(graphKey(number));
    // An entry with no object behind it counts as not found. The cast relies on this table's
    // entries holding Graph objects.
    return found == table.end() || !found->second ? nullptr : static_cast<Graph*>(found->second->getEngineObject());
}

int WorkbookMgr::getNumberOfGraph(int number) const {
    const Graph* graph = findGraph(number);
    // Zero stands for a graph that is not in the table.
    return graph ? graph->graphNumber : 0;
}

VRect WorkbookMgr::getRectForGraph(int number) const {
    const Graph* graph = findGraph(number);
    return graph ? graph->frame : VRect{};
}

void WorkbookMgr::clearGraph(int number) {
    auto& table = document_->tables.graphDict;
    const auto found = table.find(graphKey(number));
    // An unknown number is ignored, so clearGraphOnSheet can call this without checking the table
    // first.
    if (found == table.end()) return;
    table.erase(found);
}

// ---- Reading and writing the current range -----------------------------------

bool WorkbookMgr::validRequestorForTypes(const std::string& sendType, const std::string& returnType) {
    // A send type, when given, decides alone: an unknown one gives false even if the return type
    // is shared. The return type counts only when the send type is empty.
    if (!sendType.empty()) return isSharedType(sendType);
    return !returnType.empty() && isSharedType(returnType);
}

bool WorkbookMgr::readSelectionFromPasteboard(Pasteboard& board) {
    Sheet* sheet = theSheet();
    if (!sheet) return true;
    CellAddress start, end;
    getCurrentRange(start, end);
    pasteRangeFrom(*sheet, start, end, &board);
    return true;
}

bool WorkbookMgr::writeSelectionToPasteboard(Pasteboard& board, const std::vector<std::string>& types) {
    Sheet* sheet = theSheet();
    if (!sheet) return true;
    CellAddress start, end;
    getCurrentRange(start, end);
    copyRangeToBoard(*sheet, start, end, &board, types);
    return true;
}

}  // namespace vorn
