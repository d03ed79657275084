#pragma once
// The store of one sheet: its cells, held by value in one array per row
// (rows sorted by number, cells by column), the sorted list of its formula
// cells, the unique-format table its cells refer to, the row and column
// sizes, the sheet-wide defaults, the font table, the floating graphs and
// the page settings. Held by value inside its sheet, set up by init and torn
// down by free; it refers to its own tables, so it never moves.
//
// Creating or deleting a cell may move the other cells of its row: a cell
// pointer holds until the next creation or deletion in that row. The rows
// are kept in chunks (RowTable), so a row created above others costs about
// as much as one at the end. Lookups are binary searches, on the chunks of
// rows, in the chunk and then on the row's cells.
//
// Spread over:
//   Cells.cpp                set-up, the owners, finding, making and deleting
//                            cells, the formula list, a cell's format, mode,
//                            colour and font, the bookkeeping around a
//                            formula's run, range walks and the floating
//                            graphs
//   CellsContentSetters.cpp  a cell's content set by address
//   CellsFormatSetters.cpp   one part of a cell's format changed by address
//   CellsRecalc.cpp          recalculation
//   CellsRedisplay.cpp       what a change needs for the sheet to be shown
//                            again
//   CellsBestFit.cpp         the size a column or row needs for its contents
//   formula/InputRelink.cpp  formulas relinked after a rename
//   CellsStructure.cpp       moving, copying, growing and deleting blocks of
//                            cells with the references that follow them
//   CellsRowShift.cpp        whole rows shifted in place below an inserted or
//                            deleted band
//   CellsRangeClear.cpp      clearing and converting the contents of a range
//   CellsRangeFormat.cpp     one part of the format changed over a range and
//                            font styles over the whole sheet
//   CellsUsedRange.cpp       the used range
//   CellsPageSlicing.cpp     a print range sliced into pages
//   CellsCursorSearch.cpp    the cursor's one-step moves and its jumps to the
//                            edges of data
//   CellsValueTransfer.cpp   the value transfer and key association
//   CellsQueries.cpp         small per-cell queries
//   CellsSmartFill.cpp       smart fill
//   CellsAutosum.cpp         autosum
//   CellsSort.cpp            sorting
//   CellsLabelTables.cpp     the label table and labels from texts
//   CellsFunctionTable.cpp   the table of the formula language's names
//   CellsFind.cpp            the Find panel's search
//   CellsGraphList.cpp       the list of graphs
//   CellsConvertCase.cpp     the case of a range's texts converted
//   CellsGoalSeek.cpp        goal seek
//   CellsMatrixResults.cpp   regression, inversion and multiplication of
//                            matrices read from ranges
//   CellsResultCache.cpp     the cache of array results

#include "engine/ACell.h"
#include "engine/CellSearch.h"
#include "engine/CellValueRecord.h"
#include "engine/CellWalk.h"
#include "engine/ColumnStamps.h"
#include "engine/FormatTable.h"
#include "engine/FormulaList.h"
#include "engine/GlobalFormat.h"
#include "engine/Graph.h"
#include "engine/PageSetup.h"
#include "engine/RangeCaches.h"
#include "engine/RowHeader.h"
#include "engine/RowTable.h"
#include "engine/Size.h"
#include "engine/TbFont.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/Zone.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

class CacheResult;
struct CacheRequest;
class CellsInterface;
class LostReferences;
struct SmartFillSteps;
class Sheet;
class WorkbookMgr;
class pFont;

class Cells {
public:
    static constexpr int kRowGrowth = 64;
    static constexpr int kGraphGrowth = 8;

    Cells() = default;
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;

    void init();
    // Frees every cell, the tables, the graphs and the texts; init again
    // before use.
    void free();

    // Owners and bridge.
    void setBridge(CellsInterface* bridge);
    CellsInterface* bridge() const { return bridge_; }
    void setSheet(Sheet* sheet) { sheet_ = sheet; }
    Sheet* sheet() const { return sheet_; }
    // Records the owners and gives every cell to them (ACell::cleanUpWithOwners).
    void setOwners(Sheet* sheet, WorkbookMgr* book);
    // After loading: rows and their cells sorted again.
    void finishLoadWithOwners(Sheet* sheet, WorkbookMgr* book);
    // Every cell's text made again from the display formats the bridge now
    // gives: cells read before their sheet joined its workbook were shown
    // through the built-in table, or not at all while deferred.
    void rebuildDisplayStrings();
    // Cells read from now on leave their text unmade until the next
    // rebuildDisplayStrings.
    void deferDisplayStrings() { displayDeferred_ = true; }
    bool displayStringsDeferred() const { return displayDeferred_; }
    // Cells read from now on make their text again; those read while it was
    // deferred keep none until each is made (a paste's scratch cells).
    void resumeDisplayStrings() { displayDeferred_ = false; }
    WorkbookMgr* workbook() const { return workbook_; }
    void setWorkbook(WorkbookMgr* book) { workbook_ = book; }
    Zone* zone() const { return defaultZone(); }
    // The key of the sheet that holds the store, from its bridge (0 without).
    std::uint16_t sheetKey() const;
    // The store of the workbook's sheet with that key (this store for key 0
    // and for its own key); null when there is none.
    Cells* storeForKey(std::uint16_t key);

    // Finding and creating.
    _rowHeader* findRow(int row);
    // The cell at the address (absolute marks ignored), or null.
    ACell* findCell(CellAddress address);
    // The cell a recalculation has just evaluated, found again without a
    // search while no cell is created or deleted: in a column of formulas
    // the next one usually reads it.
    void rememberCell(ACell* cell) {
        recent_ = cell;
        recentStamp_ = stamp_;
    }
    ACell* findCellInRow(_rowHeader* header, CellAddress address);
    // The same among a row's count cells from first (its cells as an array).
    static ACell* findCellAmong(ACell* first, std::size_t count, CellAddress address);
    // The cell at the address, created empty with format 0 when missing.
    // Null for the no-cell address. The sheet's row and column counts grow
    // to hold a cell made past them (up to the last coordinate), so that the
    // sheet's extent always covers its cells, however they were made.
    ACell* newCell(CellAddress address);
    // The counts grown to hold every cell, for a store whose counts were set
    // after its cells (a loaded sheet); true when they grew.
    bool coverCells();
    void deleteCell(CellAddress address);
    // Rows and their cells sorted again (after cells were added unsorted).
    void resort();
    // Loading: the store's rows become the given ones (sorted by number,
    // each with its cells sorted by column and set up on this store), with
    // the row capacity as recorded; the cells held before are freed. The
    // formula list is not touched.
    void adoptRows(std::vector<_rowHeader> rows, int rowCapacity);

    // The cell's number (a stale formula evaluated); 0 when missing or an error.
    double getCellNumber(CellAddress address);
    // Mode and display format of the cell's format; 0 and -1 when missing.
    int modeForCell(CellAddress address);
    int formatForCell(CellAddress address);
    // Text colour and font of the cell's format, or of entry 0 when missing.
    ColorWord colorForCell(CellAddress address);
    pFont* fontForCell(CellAddress address);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The capacity a file records for the row: 16 at first, doubling as the
    // row grows past it and never shrinking; a loaded row keeps its file's.
    int recordedCapacity(const _rowHeader& header) const;
    void setRecordedCapacity(const _rowHeader& header, int capacity);
    // The row-header capacity as recorded: 64, growing by 64.
    int rowCapacity() const { return rowCapacity_; }
    int lowestRow() const { return lowestRow_; }
    int highestRow() const { return highestRow_; }
    // By index: cheap for scans forwards or backwards; a jump searches.
    _rowHeader& rowAt(int index) { return rows_[static_cast<std::size_t>(index)]; }
    const _rowHeader& rowAt(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    // Index of the first row header at or after the row.
    std::size_t firstRowIndexFrom(std::uint32_t row) const;
    // The row table itself, for walks by position.
    RowTable& rows() { return rows_; }
    const RowTable& rows() const { return rows_; }
    // Changes whenever a cell or a row is created or deleted.
    std::uint64_t structureStamp() const { return stamp_; }
    // Changes with the structure and whenever a cell's contents may have
    // changed (the content setters, the formula list, the sheet's changed
    // flag): what the dependency records check their currency against.
    std::uint64_t changeStamp() const { return stamp_ + edits_; }
    void noteEdit() { ++edits_; }
    std::size_t cellCount() const;

    // The formula list.
    void addFormulaCell(ACell* cell);
    void removeFormulaCell(CellAddress address);
    int getFormNum(const ACell* cell) const;
    const FormulaList& formulaList() const { return formulas_; }
    // Relinks every formula of the list after a rename (Input::updateIfLinked;
    // the names as the formulas write them) and makes the rewritten ones
    // stale. Returns how many were rewritten.
    int updateLinked(const char* oldName, const char* newName);
    // Whether every formula of the list that updateLinked would rewrite
    // still compiles once rewritten; nothing changes.
    bool canRelink(const char* oldName, const char* newName);

    // Keep and drop marks: every cell marked kept; the cells of a range
    // marked to go (corners in any order); every marked cell freed and the
    // gaps closed, row by row.
    void setAllToKeep();
    void setRangeToDump(CellAddress first, CellAddress second);
    void compressDumped();
    // compressDumped over the cells of the sorted range only.
    void compressDumpedIn(CellAddress start, CellAddress end);
    // A copy of the cell added at its own address (replacing a cell there),
    // in the formula list when it holds a program, its text rebuilt. Callers
    // add many and end with compressDumped.
    void addCellAtEnd(const ACell& cell);

    // Blocks of cells. Ranges are sorted (first corner upper-left); whole
    // rows or columns use maxCoord as the far coordinate. A move or copy
    // places the source's cells so that s1 lands on d1; a cell landing
    // outside 0..maxCoord is dropped. What stood in the destination goes.
    // Both return -1 when the sheet's counts of rows or columns or its row
    // or column sizes changed, else 0. A move re-aims this sheet's formulas
    // (and charts and labels) that read the source; a copy keeps every
    // formula exactly as it was. A reference to a destination cell that the
    // move destroyed, outside the source, becomes a lost reference
    // ("!ADRS"); given lost, every formula that reads the source or the
    // destination is saved there first, with the sheet's extent, for the
    // move's undo (restoreLostReferences).
    int moveRangeTo(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2, LostReferences* lost = nullptr);
    // After a move was undone (cells moved back, destroyed cells put back):
    // the saved formulas get back their inputs exactly as they were, to be
    // evaluated again, and the sheet its numbers of rows and columns.
    void restoreLostReferences(const LostReferences& lost);
    int copyRangeTo(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2);
    // Inserts a row below start..end, copies its last row's formulas and
    // formats into it and extends the range (end one row down, without
    // absolute marks) and the ranges that span it. 0 when refused (the
    // range ends on maxCoord), else the move's and copy's results or-ed.
    int growRange(CellAddress& start, CellAddress& end);
    // Deletes every cell of the range, formats included.
    void deleteRange(CellAddress start, CellAddress end);
    // The cells and references of this store changed structurally: every
    // operation that moves, copies, deletes or clears cells or rewrites
    // references ends here.
    void noteStructureChanged();
    // The cell holding that Input lost its program to a rebuilt text that
    // no longer compiles (see Input::redoInput).
    void dropBrokenFormula(const Input* input);

    // Clearing and converting the existing cells of a range; none creates
    // or deletes a cell.
    void clearNumericInputInRange(CellAddress s, CellAddress e);
    void clearStringInputInRange(CellAddress s, CellAddress e);
    void clearFormulaValuesInRange(CellAddress s, CellAddress e);
    void clearFormatInRange(CellAddress s, CellAddress e);
    void clearDataInRange(CellAddress s, CellAddress e);
    void convertNumToStr(CellAddress s, CellAddress e);
    void convertStrToNum(CellAddress s, CellAddress e);
    void convertFormulaToValueInRange(CellAddress s, CellAddress e);
    // The constant strings of the range in upper (0), lower (1) or title
    // case (2), stored back as constant strings; formulas keep their text
    // (CellsConvertCase.cpp).
    void convertCase(CellAddress s, CellAddress e, int mode);

    // The used range: the extent of the rows that hold cells, narrowed by
    // getMaxRange with graphs.
    void getActiveRange(CellAddress& start, CellAddress& end);
    // Puts the corners in order and moves the end back to the last row and
    // column inside the range that show something: a value, a blank cell's
    // border, spilling text and, with withGraphs, a graph's frame. Hidden
    // rows and columns show nothing; a range showing nothing becomes the one
    // cell at its start.
    void getMaxRange(CellAddress& start, CellAddress& end, int withGraphs);
    // One page of the print range start..end from the cell next: used gets
    // the area of the rows and columns that fit the page (one point more for
    // the closing grid line), next the first cell of the following page
    // (across first or down first), or the no-cell address after the last.
    // A page takes at least one row and one column, cut to the page.
    void slopRangeIntoRect(CellAddress start, CellAddress end, CellAddress& next, const VRect& page, VRect& used,
                           int acrossFirst, int ignoreBreaks);
    // Directions: 0 up, 1 down, 2 left, 3 right. moveBy takes one step to
    // the next visible row or column, within the sheet; endSearch jumps to
    // the last filled cell of a block, or over empty positions to the next
    // filled cell, or to the sheet's edge.
    void moveBy(CellAddress& address, int direction);
    void endSearch(CellAddress& address, int direction);
    // Plain value transfer (CellsValueTransfer.cpp). getValue of a missing
    // cell gives kind 2 at row and column -1; a number is any value but a
    // string or an error (0.0 for those without a number). getValues walks
    // the existing cells of the range (corners in any order). putValue
    // makes the cell and sets a string or a number; other kinds change
    // nothing. putValues puts each record that lies inside the range at its
    // own place and returns how many it put.
    void getValue(CellAddress address, CellValueRecord& out);
    std::vector<CellValueRecord> getValues(CellAddress start, CellAddress end);
    void putValue(CellAddress address, const CellValueRecord& record);
    int putValues(CellAddress start, CellAddress end, const std::vector<CellValueRecord>& records);
    // For each row (byRows) or column of the range whose key cell (in the
    // range's first column or row) holds a string equal to one of the keys,
    // that key's record goes into the cell offset columns (rows) on from the
    // range's first column (row). The keys come back sorted; records[i]
    // belongs to keys[i] as given.
    void associateRange(CellAddress start, CellAddress end, std::vector<std::string>& keys,
                        const std::vector<CellValueRecord>& records, int offset, int byRows);
    // The same over the range of the workbook's label of that name, on its
    // sheet; 0 when the label or its sheet is missing, else 1.
    int associateLabel(const std::string& name, std::vector<std::string>& keys,
                       const std::vector<CellValueRecord>& records, int offset, int byRows);

    // Small per-cell queries (CellsQueries.cpp). typeForCell: "B" no cell
    // (or an empty value, a date, a reference), "F" a formula, "S" a
    // string, "N" a number, "E" a non-zero error.
    std::string typeForCell(CellAddress address);
    int getWrap(CellAddress address);
    int getRunScriptAfterEntry(CellAddress address);
    // The cell's input text; empty without one.
    std::string getCopyOfInput(CellAddress address);
    void setScriptVar(const char*, const char*) {}

    // Data commands that write new cells from old ones. Ranges are sorted
    // first and clamped to the sheet's counts of rows and columns.
    // One smart fill of the range from the source (CellsSmartFill.cpp):
    // copies of a formula source as SAME( of it, else NEXT( of each cell's
    // predecessor with the step of the series generator, asked in steps
    // (when given) only for the kinds not asked yet. False, with nothing
    // changed, when the step panel was cancelled.
    bool fillSmartToRange(CellAddress source, CellAddress start, CellAddress end, SmartFillSteps* steps = nullptr);
    // Totals of the kind (autosumFormulas) in the empty cells of the last
    // row or last column (CellsAutosum.cpp).
    void autosumRange(CellAddress start, CellAddress end, int kind);
    // Rows (by non-zero) or columns of the range reordered by up to three
    // keys, each an offset with its order (0 ascending); -1 no key. Items
    // with equal keys keep their order. hasTitles leaves the first row
    // (column) in place (CellsSort.cpp).
    void sortRange(CellAddress start, CellAddress end, int by, int key1, int order1, int key2, int order2, int key3,
                   int order3, int hasTitles);
    // The corners put in order (engine/AddressMoves.h), under the name the
    // store's own code calls it by.
    static void sortRange(CellAddress& first, CellAddress& second);
    // The order of two key cells (null: no key cell), -1, 0 or 1, with
    // missing keys last when ascending and first when descending.
    static int _compCells(const ACell* a, const ACell* b, int descending);
    // The workbook's labels as a table of name and range text from at
    // downwards; labels from the texts of a range, each naming the cell on
    // the side given by direction (0 right, 1 below, 2 left, 3 above, any
    // other the cell itself) (CellsLabelTables.cpp).
    void createLabelTableAt(CellAddress at);
    void createLabelRange(CellAddress start, CellAddress end, int direction);
    // The formula language's names as a table from at downwards: one row
    // for each opcode that has names, functions first, then constants, then
    // operators; the opcode, then its names to the right in table order
    // (CellsFunctionTable.cpp).
    void createFunctionTable(CellAddress at);

    // The next cell after startCell, cyclically through the range (its far
    // corner cut to the sheet's last row and column), that matches the
    // text; startCell itself is tried last, and a start outside the range is
    // moved into it. The no-cell address when nothing matches or the range
    // is empty. Only existing cells are visited (CellsFind.cpp).
    CellAddress find(const char* text, CellAddress rangeStart, CellAddress rangeEnd, CellAddress startCell,
                     const CellSearch& how);

    // Renames the sheet as a rename of its tab does, through the workbook
    // (CellsInterface::renameSheet); outside a workbook any name but the
    // empty one is taken (Sheet::setName). False when refused.
    bool setSheetName(const char* name);

    // Formats.
    int addFormat(const Format& format) { return formats_.addFormat(format); }
    int addUniqueFormat(const Format& format) { return formats_.addUniqueFormat(format); }
    const FormatTable& formats() const { return formats_; }
    FormatTable& formatTable() { return formats_; }
    const Format& formatAt(int index) const { return formats_.at(index); }
    const Format& defaultFormat() const { return formats_.at(0); }

    // The setCellTo family: find or create the cell, change one thing in a
    // copy of its format, intern the copy and give it to this cell only.
    void setCellToHasBkgColor(CellAddress address, int on);
    void setCellToDisplayFormat(CellAddress address, int code);
    void setCellToBorder(CellAddress address, int kind);
    void setCellToBorderQ(CellAddress address, int kind);
    void setCellToTopBorder(CellAddress address, int on);
    void setCellToBottomBorder(CellAddress address, int on);
    void setCellToLeftBorder(CellAddress address, int on);
    void setCellToRightBorder(CellAddress address, int on);
    void setCellToNoBorder(CellAddress address);
    void setCellToAlignment(CellAddress address, int alignment);
    void setCellToWrap(CellAddress address, int on);
    void setCellToBaseline(CellAddress address, int baseline);
    void setCellToMode(CellAddress address, int mode);
    void setCellToFontStyle(CellAddress address, int style);
    void setCellToFont(CellAddress address, const pFont* font);
    void setCellToColor(CellAddress address, ColorWord color);
    void setCellToPattern(CellAddress address, int pattern);
    void setCellToBkgColor(CellAddress address, ColorWord color);
    void setCellToBkgPattern(CellAddress address, int pattern);
    void setCellToAltColor(CellAddress address, ColorWord color);
    void setCellToAltPattern(CellAddress address, int pattern);
    void setCellToBorderColor(CellAddress address, ColorWord color);
    void setCellToBorderPattern(CellAddress address, int pattern);
    void setCellToUnderline(CellAddress address, int kind);
    void setCellToRunScriptAfterEntry(CellAddress address, int on);

    // Over a range, with the corners as given (a range whose first corner
    // lies right of or below its second visits nothing): every position
    // within the sheet's rows and columns gets a cell, and each cell the
    // entry that change makes of its own, as the setCellTo family gives it
    // (each distinct entry is changed and interned once). Spill is worked
    // out again; with redisplayCells the texts are rebuilt.
    void changeFormatOfRange(CellAddress start, CellAddress end, const std::function<void(Format&)>& change,
                             bool redisplayCells);
    // Every entry used by some cell gets the font style in place, once,
    // however many cells share it; every cell's spill is worked out again.
    void setAllCellsToFontStyle(int style);
    // The same for every entry of the table, the default one included: a
    // style over the whole sheet.
    void setEveryFormatToFontStyle(int style);
    // Every cell's text rebuilt with its format's display format.
    void redisplay();

    // Other cell setters (find or create the cell, then the cell's operation).
    void setCellToNumber(CellAddress address, double number);
    void setCellToValue(CellAddress address, const Value* value);
    // Returns the entry's result; 0 for the no-cell address.
    int setCellString(CellAddress address, const char* text, int unused, int* errStart, int* errEnd, int prefixes);
    // A format index outside the table gives entry 0.
    void setCellToFormat(CellAddress address, int formatIndex);
    void setCellToFormat(CellAddress address, const Format& format);
    void setCellToStringValue(CellAddress address, const char* text);
    void setCellToDefaults(CellAddress address);
    void setCellToNumber(CellAddress address, double number, char lotus);
    void setCellToError(CellAddress address, int code, char lotus);
    void setCellToString(CellAddress address, const char* text, char lotus);
    void setCellToFormula(CellAddress address, const char* text, char lotus, double number);
    void setTallyCellString(CellAddress address, const char* text);

    // Names, texts and hooks.
    const char* sheetName() const;
    const char* fileName() const { return sheetName(); }
    CellAddress theCellAddress() const;
    int setShouldDraw(int on);
    int shouldDraw() const { return shouldDraw_; }
    void setTopText(const std::string* text);
    void setBottomText(const std::string* text);
    ByteBuffer writeFont() const { return fonts_.writeFontRecord(); }
    void executeMacro(CellAddress, Sheet*) {}
    void prepareExecuteRpn();
    void finishedExecuteRpn();
    void beginRecalc();

    // Recalculation: the formula cells of the list whose address lies in
    // the range, every formula cell made stale first when reset is non-zero;
    // with reset 2 the spill of the formula rows is also reset
    // (resetBleedOfFormulaRows), in the same walk.
    void recalcRange(CellAddress start, CellAddress end, int reset);
    // Matrix results written into ranges (CellsMatrixResults.cpp). Each
    // reads the number cells of its input ranges (other cells give 0),
    // writes the result as numbers from the output's upper-left cell,
    // clipped to the output, and returns 0; on failure it returns -1 and
    // writes nothing: a singular or misfitting matrix, or a range of more
    // than kMaxMatrixElements cells.
    static constexpr long long kMaxMatrixElements = 10000000;
    int doInvert(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2);
    int doMultiply(CellAddress a1, CellAddress a2, CellAddress b1, CellAddress b2, CellAddress o1, CellAddress o2);
    // The intercept and one coefficient per column of x, down the output's
    // first column; a cell inside both x and y counts only in x.
    int doRegression(CellAddress x1, CellAddress x2, CellAddress y1, CellAddress y2, CellAddress o1,
                     CellAddress o2);

    // Goal seek (CellsGoalSeek.cpp): a number for the changing cell that
    // brings the target formula within 10^-digits of the goal, tried from
    // the cell's present number, then from 0, 1 and -1. 1 when found (the
    // cell holds it); 0 otherwise, and the cell then holds again what it
    // held before. The store is recalculated in full at the end.
    int solve(CellAddress changing, CellAddress target, double goal, int digits);
    // One search from the changing cell's present number.
    int solveInternal(CellAddress changing, CellAddress target, double goal, double tolerance);

    // Every cell, formula or constant, stale.
    void resetCalcTime();
    // Every formula cell stale. Only formulas are ever evaluated and no one
    // reads a constant's state, so where formulas are fewer than rows this
    // visits the formula list instead of every cell. With spillToo, also
    // resetBleedOfFormulaRows in the same walk: nothing works out spill
    // while a recalculation runs, so it may as well be reset before it.
    // With found, a walk of the list also leaves there the cell at each of
    // its positions (null where there is none), and leaves it empty when it
    // walked the rows instead.
    void resetFormulaCalcTime(bool spillToo = false, std::vector<ACell*>* found = nullptr);
    // Every cell's spill to be worked out again.
    void resetBleed();
    // The spill of every cell in a row that holds a formula: after a
    // recalculation only formulas' texts can have changed, and a text
    // changes the spill of its own row only.
    void resetBleedOfFormulaRows();
    // After the number of rows or columns changed: the sheet changed, and
    // so did its size.
    void _setTotal();
    // Cached chart pictures dropped, of all graphs or of one.
    void uncacheGraphs();
    void uncacheGraph(int number);

    // Best fit of one row or column: the height (width) in points that its
    // contents need, or -1 when no cell of it was measured. Widths are
    // capped at kMaxFitWidth.
    static constexpr int kMaxFitWidth = 2300;
    int getMaxRowSize(int row);
    int getMaxColSize(int column);

    // Range walks. start and end are the corners (in any order, absolute
    // marks ignored); key 0 walks this sheet, another key the workbook's
    // sheet with that key. Returns the number of cells; the first cell (or
    // null) goes to first and index becomes 0.
    int setupRange(CellAddress start, CellAddress end, std::uint16_t key, CellWalk& walk, ACell** first, int& index);
    int setupRange(CellAddress start, CellAddress end, std::uint16_t key, CellWalk& walk);
    // Begins a walk that only visits the cells, without counting them first.
    void walkRange(CellAddress start, CellAddress end, std::uint16_t key, CellWalk& walk);
    // The next cell of the walk (null after the last) and its index.
    static void nextInRange(CellWalk& walk, ACell** cell, int& index);

    // Change stamps of the columns, moved by every creation and deletion of
    // a cell and every change of a cell's value, type or evaluation state;
    // and the caches of column values and lookup tables checked against them.
    void noteColumnChanged(std::uint32_t column) { columnStamps_.noteStructure(column); }
    void noteValueChanged(CellAddress address) {
        columnStamps_.noteValue(colOfAddress(address), rowOfAddress(address));
    }
    const ColumnStamps& columnStamps() const { return columnStamps_; }
    RangeCaches& rangeCaches();

    // The cache of array results (CellsResultCache.cpp): the result made
    // for exactly this request, trying the last hit first; null when none.
    CacheResult* resultCache(const CacheRequest& request);
    // Takes ownership and makes it the last hit.
    void addResult(CacheResult* result);
    // Frees every cached result not being computed at this moment; each
    // recalculation pass starts with it, so a result never outlives the
    // values it was computed from.
    void freeResultCache();
    std::size_t resultCacheCount() const { return results_.size(); }

    // Tables.
    Size& rowSizes() { return rowSizes_; }
    Size& columnSizes() { return columnSizes_; }
    GlobalFormat& sheetDefaults() { return sheetDefaults_; }
    const GlobalFormat& sheetDefaults() const { return sheetDefaults_; }
    TbFont& fonts() { return fonts_; }
    const TbFont& fonts() const { return fonts_; }
    PageSetup& pageSetup() { return pageSetup_; }
    double created() const { return created_; }

    // Graphs, by value, sorted by number (CellsGraphList.cpp).
    std::vector<Graph>& graphs() { return graphs_; }
    const std::vector<Graph>& graphs() const { return graphs_; }
    int graphCount() const { return static_cast<int>(graphs_.size()); }
    int graphCapacity() const { return graphCapacity_; }
    Graph* findGraph(int number);
    // The first graph of that name, or null.
    Graph* getGraphWithName(const std::string& name);
    // The name of the graph at that array position; empty past the end.
    std::string nameOfGraph(int position) const;
    // The number of the graph at that stacking position; when none holds
    // it the positions are renumbered in array order first; -1 when still
    // none does.
    int getNumberOfGraph(int position);
    // "Graph %d" with the smallest number from `from` upward that no graph
    // other than `except` bears.
    std::string freeGraphName(int from, const Graph* except = nullptr) const;
    // A graph in the rectangle, named, in front, numbered by the clock or
    // past the highest number when the clock went back.
    Graph* newGraphAt(const VRect& rect);
    // A shape of that kind, 90 by 45 points, its frame's corner the point
    // moved by (-22, -45); in front, without a name.
    Graph* addShapeAt(int kind, const VPoint& at);
    // A new graph showing the picture (PNG or EPS bytes) in that frame.
    Graph* pasteImageAt(const ByteBuffer& picture, const VRect& rect, int kind);
    // Deletes the graph; those behind it move one position forward.
    void clearGraph(int number);
    void bringGraphToFront(int number);
    void sendGraphToBack(int number);
    // The front-most graph not hidden whose frame and shape hold the point.
    Graph* findGraphAt(const VPoint& point, int selectedNumber);
    bool getRectForGraph(VRect& rect, int number);
    void setRectForGraph(const VRect& rect, int number);
    void setLineGraphLocation(int number, double x1, double y1, double x2, double y2, int redraw);
    void setGraphFont(int number, const pFont* font, const VPoint& at);
    void setGraphColor(int number, ColorWord color, const VPoint& at);
    void setGraphPattern(int number, int pattern, const VPoint& at);
    // A graph read from its record into a new slot, keeping the number the
    // store gave it; a name another graph bears is replaced by a free one.
    // A damaged record raises ArchiveError and adds nothing.
    Graph* readGraph(ByteView record, const TbFont* fontMap);
    // Points every graph's renderer at its record again after the array moved.
    void reattachGraphs();

private:
    template <class Change>
    void changeCellFormat(CellAddress address, Change change);
    void noteRowsChanged();
    // The rows of the sorted range put in the order given (order[p] is the
    // item, counted from the range's first row, that goes to position p):
    // each row's cells of the range change hands as one span, formulas
    // moving their relative references with them.
    void permuteRowSpans(CellAddress first, CellAddress last, const std::vector<std::size_t>& order);
    // Takes the cells of the sorted range out of the rows into `out`
    // (ownership with them), leaving no trace in the rows or the formula
    // list.
    void takeCells(CellAddress s1, CellAddress s2, std::vector<ACell>& out);
    // Frees the cells of the sorted range and closes the gaps.
    void dropCells(CellAddress s1, CellAddress s2);
    // Puts taken or copied cells down moved by the offsets; returns -1 when
    // the sheet's counts grew (with grow), else 0. Cells left over are freed.
    int placeCells(std::vector<ACell>& cells, int dr, int dc, bool grow);
    // What takeCells, dropCells and placeCells do for every whole row from
    // `top` to the last moved by dr (dr < 0: the rows it lands on are
    // cleared), with the same headers, recorded capacities and formula list
    // as they leave, but with the cells kept in their blocks: only row
    // numbers and addresses change.
    void shiftRowsFrom(std::uint32_t top, int dr);
    // References of this sheet's formulas to cells a move destroyed (in
    // lost..lostEnd, outside source..sourceEnd) become lost references.
    // The cells of lost..lostEnd are themselves left alone (they go).
    void loseReferencesTo(CellAddress lost, CellAddress lostEnd, CellAddress source, CellAddress sourceEnd);
    // Saves in journal the formulas a move from source..sourceEnd onto
    // lost..lostEnd, or the move back, may rewrite: those reading either
    // block, but not those the move destroys.
    void journalMove(CellAddress source, CellAddress sourceEnd, CellAddress lost, CellAddress lostEnd,
                     LostReferences& journal);
    template <class Each>
    void forEachCellIn(CellAddress s, CellAddress e, Each each);
    // For each existing row of the sorted range holding cells of it, in row
    // order: span(row, from, to) with the row's cells of the range. span may
    // erase cells of its row, never rows.
    template <class Span>
    void forEachRowSpan(CellAddress s, CellAddress e, Span span);

    CellsInterface* bridge_ = nullptr;
    int lowestRow_ = 0;
    int highestRow_ = 0;
    int rowCapacity_ = kRowGrowth;
    RowTable rows_;
    // The recorded capacities that differ from what the row's count gives
    // (a row that lost cells, or was loaded so), by row number.
    std::unordered_map<int, int> oddCapacities_;
    FormulaList formulas_;
    std::vector<Graph> graphs_;
    int graphCapacity_ = kGraphGrowth;
    Sheet* sheet_ = nullptr;
    FormatTable formats_;
    Size rowSizes_;
    Size columnSizes_;
    GlobalFormat sheetDefaults_;
    void coverCell(std::uint32_t row, std::uint32_t column);
    int shouldDraw_ = 1;
    double created_ = 0.0;
    TbFont fonts_;
    PageSetup pageSetup_;
    WorkbookMgr* workbook_ = nullptr;
    std::uint64_t stamp_ = 0;
    ACell* recent_ = nullptr;
    std::uint64_t recentStamp_ = 0;
    bool displayDeferred_ = false;
    std::uint64_t edits_ = 0;
    ColumnStamps columnStamps_;
    std::unique_ptr<RangeCaches, RangeCachesDeleter> rangeCaches_;
    std::vector<CacheResult*> results_;
    int lastHit_ = -1;
};

// How many rows ahead a walk down a column asks for the cells it will read.
inline constexpr std::size_t kWalkPrefetchRows = 32;

inline ACell* CellWalk::next() {
    if (!done_ && store_ && store_->structureStamp() == stamp_) {
        CellArray& row = chunkRows_[row_].cells;
        if (cell_ + 1 < row.size()) {
            ACell& following = row[cell_ + 1];
            const std::uint32_t column = colOfAddress(following.address);
            if (column <= lastCol_) {
                ++index_;
                ++cell_;
                atCol_ = column;
                current_ = &following;
                return current_;
            }
        } else if (row_ + 1 < chunkSize_) {
            _rowHeader& header = chunkRows_[row_ + 1];
            if (static_cast<std::uint32_t>(header.row) <= lastRow_ && !header.cells.empty()) {
                ACell& first = header.cells.front();
                const std::uint32_t column = colOfAddress(first.address);
                if (column >= firstCol_ && column <= lastCol_) {
                    // A row's cells are reached through its header, so the
                    // processor cannot run ahead down a column by itself:
                    // asking now for the cells some rows on hides most of
                    // the wait for memory, also across the end of a chunk.
                    const std::size_t far = row_ + kWalkPrefetchRows;
                    const _rowHeader* farRow = far < chunkSize_ ? chunkRows_ + far
                                               : far - chunkSize_ < nextChunkSize_ ? nextChunkRows_ + (far - chunkSize_)
                                                                                   : nullptr;
                    if (farRow) {
                        const auto* ahead = reinterpret_cast<const char*>(farRow->cells.data());
                        if (ahead) {
                            __builtin_prefetch(ahead);
                            __builtin_prefetch(ahead + 63);
                        }
                    }
                    // The headers themselves are asked for farther ahead:
                    // a chunk's headers are too few for the processor to
                    // find the stream by itself, and the next chunk's lie
                    // elsewhere.
                    const std::size_t farther = far + kWalkPrefetchRows;
                    const _rowHeader* fartherRow =
                        farther < chunkSize_ ? chunkRows_ + farther
                        : farther - chunkSize_ < nextChunkSize_ ? nextChunkRows_ + (farther - chunkSize_)
                                                                : nullptr;
                    if (fartherRow) __builtin_prefetch(fartherRow);
                    ++index_;
                    ++row_;
                    cell_ = 0;
                    atRow_ = static_cast<std::uint32_t>(header.row);
                    atCol_ = column;
                    current_ = &first;
                    return current_;
                }
            }
        }
    }
    return step();
}

}  // namespace vorn
