#pragma once
// One sheet of a workbook: its cell store, its engine bridge to the
// workbook that owns it, its name and 16-bit key, the current cell and the
// current range, the password, the changed flag and the guard against a
// recalculation started while one runs. Every change to a sheet from the
// workbook, the sheet view or a macro goes through a Sheet operation, which
// changes the store and then tells the document side what to redraw.
//
// A plain record: the workbook allocates it, calls init, and later free.
// It holds its store by value, and the store points back at it, so a sheet
// never moves.
//
// Spread over:
//   Sheet.cpp                   set-up and teardown, the workbook it joins,
//                               its name, key and protection, the sheet-wide
//                               settings and extent, the current cell and
//                               range, and the notice of a command
//   SheetEntry.cpp              text entered into a cell
//   SheetRecalc.cpp             recalculation, full or following an entry to
//                               the formulas that depend on it
//   SheetGeometry.cpp           the rectangles of cells and ranges and the
//                               cell under a point
//   SheetSizeCommands.cpp       the row heights and column widths of a range,
//                               set, fitted to the contents, reset, hidden and
//                               shown
//   SheetRangeCommands.cpp      moving, copying, deleting, clearing and
//                               converting ranges of cells
//   SheetAttributeCommands.cpp  one format attribute given to a range, the
//                               outline and the entry mode
//   SheetPageBreaks.cpp         page breaks and the macro and tracing switches
//   SheetDataCommands.cpp       smart fill, autosum, sort and the label tables
//   SheetMatrixCommands.cpp     the matrix commands
//   SheetMacroHooks.cpp         the macro hooks
//   SheetGraphs.cpp             the graphs floating over the sheet
//   SheetGraphRedraw.cpp        the charts redrawn when cells they read change

#include "engine/CellAddress.h"
#include "engine/Cells.h"
#include "engine/Format.h"
#include "engine/Geometry.h"
#include "engine/GlobalFormat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class CellsInterface;
class SheetView;
class WorkbookMgr;

// Action codes a sheet's commands report to the bridge's noteCommand hook.
enum SheetCommandCode : int {
    kNoteClearRange = 0,
    kNoteCellEntry = 1,
    kNoteCopyOrMove = 2,
    kNoteRecalcStart = 4,
    kNoteRecalcEnd = 5,
    kNoteAttributes = 6,
    kNoteSheetSettings = 7,
    kNoteLabelRange = 8,
};

// Rows and columns a sheet has at least.
inline constexpr int kMinSheetCount = 32;
// Largest default row height or column width a sheet takes, in points.
inline constexpr int kMaxDefaultSize = 32767;
// Room of the password buffer, terminator included.
inline constexpr int kPasswordSize = 64;

class Sheet {
public:
    Sheet() = default;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // The engine bridge to the owning workbook; null while the sheet
    // belongs to none (nothing is then told to anyone).
    CellsInterface* bridge = nullptr;
    Cells cells;
    CellAddress currentCell{};
    int changed = 0;
    // Non-zero only while doRecalc runs. Run-time state: a sheet being set
    // up or joining a workbook starts with it cleared, whatever a file held.
    int recalculating = 0;
    // Non-zero makes Copy also offer the page-layout pasteboard type.
    int pageLayoutOffer = 0;
    // Kept as stored, 0 for a new sheet.
    int reservedWord = 0;
    CellAddress rangeStart = CellAddress::none();
    CellAddress rangeEnd = CellAddress::none();
    WorkbookMgr* owningBook = nullptr;  // not owned
    char password[kPasswordSize] = {};
    std::optional<std::string> name;
    SheetView* sheetView = nullptr;     // not owned
    std::uint16_t sheetKey = 0;

    // Life and owners.
    // An empty store whose sheet is this one; no bridge, no range, A1 the
    // current cell, empty password, no name, key 0, nothing changed.
    void init();
    // Frees the store and the name.
    void free();
    // Joins the workbook: the bridge becomes the given one (the workbook's
    // implementation for this sheet) and every cell is handed to the store's
    // new owners.
    void setOwningBook(WorkbookMgr* book, CellsInterface* bookBridge);
    // The same after loading (cells sorted again), then marks the sheet
    // unchanged.
    void finishLoadWithOwner(WorkbookMgr* book, CellsInterface* bookBridge);
    void setSheetView(SheetView* view) { sheetView = view; }
    // The key is set once: a request is ignored when the sheet has a key
    // already or the requested key is 0.
    void setSheetKey(std::uint16_t key);
    // Registers each format in the store's unique-format table, in order.
    void initFormats(const std::vector<Format>& formats);
    // Sets the flag and tells the workbook (its low byte, as a boolean).
    void setChanged(int flag);
    // Marks the sheet changed; a null name changes nothing more. Bytes that
    // are not UTF-8 are mended (each malformed sequence becomes U+FFFD).
    void setName(const char* newName);

    // Password and protection (setters mark the sheet changed).
    const char* getPassword() const { return password; }
    // At most 63 bytes of text are kept, cut on a character boundary; the
    // rest of the buffer is zero.
    void setPassword(const char* text);
    int isProtected() const { return cells.sheetDefaults()._protected; }
    void setProtected(int on);
    void changeGlobalProtected(int on, int redraw);
    char skipProtected() const { return cells.sheetDefaults()._skipProtected; }
    void setSkipProtected(int on);

    // Sheet settings (setters mark the sheet changed).
    void setGrid(int on);
    void setAutorecalc(int on);
    void setClearBkg(int on);
    void setGridColor(ColorWord color);
    ColorWord sheetColor() const { return cells.sheetDefaults().theSheetColor; }
    // The store's record itself; callers may change it in place.
    GlobalFormat* getGlobalFormat() { return &cells.sheetDefaults(); }
    // Copies the stored fields of another record over the sheet's (the
    // sheet keeps its own bridge and reserved bytes), with the counts kept
    // within 1..maxCoord and the default sizes within 1..kMaxDefaultSize;
    // the start tables are worked out again. With notify: hook code 7 and
    // the size notice to the workbook.
    void setGlobalFormat(const GlobalFormat* from, int notify);
    // The cell's format, or the store's default format without a cell.
    const Format& getFormatForAddress(CellAddress address);

    // Size of the sheet; counts are clamped to 32..maxCoord.
    void setMaxNumberOfRows(int n);
    void setMaxNumberOfColumns(int n);
    void addToTotalRows(int delta);
    void addToTotalColumns(int delta);
    // In points: the end of the last column (row).
    std::int64_t totalWidth();
    std::int64_t totalHeight();

    // Row heights and column widths. The rows (columns) from the second
    // corner's back to the first's get the size; then the start tables are
    // worked out again. With report: hook code 6 and the size notice to the
    // workbook, which updates the rulers and redraws.
    void setRowSizeOfRange(int size, CellAddress start, CellAddress end, int report);
    void setColSizeOfRange(int size, CellAddress start, CellAddress end, int report);
    // Best fit: each row (column) takes what its contents need
    // (Cells::getMaxRowSize, getMaxColSize); one with nothing measured is
    // left alone, one that needs 0 goes back to the default size.
    void setMaxRowSizeOfRange(CellAddress start, CellAddress end, int report);
    void setMaxColSizeOfRange(CellAddress start, CellAddress end, int report);
    // Every row (column) of the range within the sheet back to the default
    // size, as the size commands above.
    void resetRowSizeOfRange(CellAddress start, CellAddress end, int report);
    void resetColSizeOfRange(CellAddress start, CellAddress end, int report);
    // Hides (shows) the rows of the range when rows is non-zero, else its
    // columns. Hiding stops at the sheet's last row or column; showing
    // visits only the rows or columns that have a size of their own, so a
    // whole column or row costs nothing more. With report: hook code 6 and
    // the size notice.
    void hideRange(CellAddress start, CellAddress end, int rows, int report);
    void showRange(CellAddress start, CellAddress end, int rows, int report);

    // Format attributes over a range, in one call each. start..end as the
    // caller gives them: a range whose first corner lies right of or below
    // its second changes nothing.
    //  - The whole sheet (first corner A1, second reaching the sheet's last
    //    row and column, isWholeSheet) changes every entry of the store's
    //    format table in place, the default entry 0 included: every cell
    //    and every cell made later takes the attribute, and no cell is
    //    visited (beyond working out spill and text again where the
    //    attribute changes them).
    //  - Any other range, whole rows and whole columns included, gives
    //    every position of the range within the sheet's rows and columns a
    //    cell (made when missing) whose format is a changed copy of its own,
    //    shared with the cells that end up equal; positions past the
    //    sheet's last row or column are left alone.
    // Each marks the sheet changed; with report, hook code 6 with the
    // corners before and the range redrawn after. A value outside what the
    // attribute takes (below) is refused: false comes back and nothing
    // changes, not even the changed flag.
    bool isWholeSheet(CellAddress start, CellAddress end) const;
    // Colour words whose pattern number lies past the 87 fill patterns are
    // refused. The background colour also turns the background on.
    bool setRangeToColor(CellAddress start, CellAddress end, ColorWord color, int report);
    bool setRangeToBkgColor(CellAddress start, CellAddress end, ColorWord color, int report);
    bool setRangeToAltColor(CellAddress start, CellAddress end, ColorWord color, int report);
    bool setRangeToBorderColor(CellAddress start, CellAddress end, ColorWord color, int report);
    // Background painting on or off (value & 1); the colour stays.
    bool setRangeToHasBkgColor(CellAddress start, CellAddress end, int on, int report);
    // Pattern 0 (plain colour) to 87 put into the colour word, whose colour
    // stays; the background pattern also turns the background on.
    bool setRangeToPattern(CellAddress start, CellAddress end, int pattern, int report);
    bool setRangeToBkgPattern(CellAddress start, CellAddress end, int pattern, int report);
    bool setRangeToAltPattern(CellAddress start, CellAddress end, int pattern, int report);
    bool setRangeToBorderPattern(CellAddress start, CellAddress end, int pattern, int report);
    // A code of the workbook's display-format table (the built-in one
    // without a workbook); the texts are rebuilt.
    bool setRangeToDisplayFormat(CellAddress start, CellAddress end, int code, int report);
    // Alignments 0 left, 1 centre, 2 right, 3 general, 4 repeat, 5 wrap.
    bool setRangeToAlignment(CellAddress start, CellAddress end, int alignment, int report);
    // Baselines 0 to 3; word wrap goes off.
    bool setRangeToBaseline(CellAddress start, CellAddress end, int baseline, int report);
    // Wrap value & 1, underline value & 3, border kind value & 7.
    bool setRangeToWrap(CellAddress start, CellAddress end, int on, int report);
    bool setRangeToUnderline(CellAddress start, CellAddress end, int kind, int report);
    bool setRangeToBorder(CellAddress start, CellAddress end, int kind, int report);
    // One side on or off (value & 1). Per cell, a side turned on where no
    // border kind is set gets the thin kind, as the cell setters do; over
    // the whole sheet only the side bit changes.
    bool setRangeToTopBorder(CellAddress start, CellAddress end, int on, int report);
    bool setRangeToBottomBorder(CellAddress start, CellAddress end, int on, int report);
    bool setRangeToLeftBorder(CellAddress start, CellAddress end, int on, int report);
    bool setRangeToRightBorder(CellAddress start, CellAddress end, int on, int report);
    // The font, found or added in the sheet's font table; null is refused.
    bool setRangeToFont(CellAddress start, CellAddress end, const pFont* font, int report);
    // pFont::setStyle codes (bold and italic toggle, plain, larger,
    // smaller). Each distinct format entry is styled once, however many
    // cells share it; over the whole sheet every entry once.
    bool setRangeToFontStyle(CellAddress start, CellAddress end, int style, int report);
    // The whole format; refused when its font number lies outside the
    // font table, its display format outside the display-format table, a
    // colour's pattern past the patterns or its alignment is not one of
    // the six. The texts are rebuilt.
    bool setRangeToFormat(CellAddress start, CellAddress end, const Format* format, int report);
    // Entry modes 0 to 7. Never over the whole sheet: that is refused
    // with the system beep.
    bool setRangeToMode(CellAddress start, CellAddress end, int mode, int report);
    // value & 1; always cell by cell, also over the whole sheet.
    bool setRangeToRunScriptAfterEntry(CellAddress start, CellAddress end, int on, int report);
    // The existing cells of the range back to the default format (entry 0),
    // spill worked out again; no cell is made.
    void setRangeToDefaults(CellAddress start, CellAddress end, int report);
    // The outline of the range within the sheet: kind 0 takes every border
    // of the outer cells away; any other kind gives the outer cells that
    // line kind and their outer sides (a corner two). Inner cells are left
    // alone.
    void setRangeToThisBorder(CellAddress start, CellAddress end, int kind, int report);

    // Graphs over the sheet; each marks the sheet changed. A chart needs a
    // data range of more than one cell: otherwise the beep and no graph.
    Graph* createGraphWithRect(const VRect& frame, int type, CellAddress start, CellAddress end, int notify);
    // The same in the given visible area inset by 40 points (the area itself
    // when the inset one is under 40 points wide or high).
    Graph* createGraph(int type, CellAddress start, CellAddress end, const VRect& visible, int notify);
    void setGraphToFrame(int number, const VRect& frame, int redraw);
    void setGraphToLayer(const std::string& name, int layer, int notify);
    void clearGraph(int number, int redraw);
    void setGraphToColor(int number, ColorWord color, const VPoint& at);
    void setGraphToPattern(int number, int pattern, const VPoint& at);
    void setGraphToFont(int number, const pFont* font, const VPoint& at);
    Graph* addShapeAtPoint(int kind, const VPoint& at);
    void redrawGraph(int number);
    // Cells of start..end of this sheet changed (SheetGraphRedraw.cpp): the
    // charts of every sheet whose data, extra or title ranges hold one of
    // them drop their pictures and are redrawn; the others are left alone.
    void redrawGraphsOver(CellAddress start, CellAddress end);

    // Page breaks: the flag of the address's row (rows non-zero) or
    // column; clearing walks the rows (columns) of start..end that have
    // runs. With report: hook code 6 before and sheetChanged after.
    void setPageBreak(CellAddress at, int rows, int report);
    void clearPageBreaks(CellAddress start, CellAddress end, int rows, int report);
    // The sheet-wide switches for stepping macros and tracing
    // recalculation: the sheet changed, hook code 7, the flag stored.
    void changeGlobalStepMacro(int on);
    void changeGlobalDebugRecalc(int on);

    // Macro hooks (SheetMacroHooks.cpp). The macro key: the workbook's macro
    // of that name runs on this sheet when there is one; otherwise a label of
    // that name starts the store's macro at its first cell on the label's
    // sheet. The sheet is marked changed in every case.
    void executeMacro(const char* name);
    void executeMacroAtCell(CellAddress at);
    // Runs the workbook's macro of that name on this sheet through the
    // bridge's script hook, then recalculates when automatic and, with
    // notify, tells the document; false when it did not run to its end.
    bool runScript(const char* name, int notify);
    // The records go beside their keys in the range of the workbook's label
    // of that name (Cells::associateLabel); the sheet is marked changed.
    // False when the label or its sheet is missing.
    bool associateLabelWith(const std::string& name, std::vector<std::string>& keys,
                            const std::vector<CellValueRecord>& records, int offset, int byRows);

    // Current cell and range; the no-cell address changes nothing.
    void setCellAddress(CellAddress address);
    void setRange(CellAddress start, CellAddress end);
    // The range when both corners are set, else the current cell twice.
    void getCurrentRange(CellAddress* start, CellAddress* end) const;

    // Geometry in the sheet view's coordinates (points, origin at the
    // top-left of A1, rows growing downwards).
    // The cell under the point; beyond the last row or column the last one.
    CellAddress pointToAddress(const VPoint& point);
    void getRectForCell(VRect* rect, CellAddress address);
    // From the first corner's cell to the second's; the zero rectangle when
    // either corner is the no-cell address.
    void getRectForRange(VRect* rect, CellAddress first, CellAddress second);
    // The cell's rectangle widened over the columns its text spills into.
    void getSpillRectForCell(VRect* rect, CellAddress address);

    // Entry and reading.
    // Enters text into a cell. Marks the sheet changed first, refused or not.
    // On a protected sheet only an existing cell of mode 5 takes an entry;
    // otherwise 0 is returned and no cell is made. unused has no effect;
    // errorStart and errorEnd (may be null) receive the span of a formula
    // error; prefixes enables the caret, backslash and double-quote label
    // prefixes. With redraw: when automatic recalculation is on, the
    // formulas that depend on the cell are recalculated, on every sheet of
    // the workbook (all of them when the records cannot tell), else the
    // cell is redrawn. Returns the store's
    // result: non-zero when the entry was taken.
    int setCellString(const char* text, CellAddress address, int unused, int* errorStart, int* errorEnd,
                      int prefixes, int redraw);
    // The user's entry from the entry field: setCellString without label
    // prefixes and with redraw; a taken entry also redraws the cell.
    int enterCellString(const char* text, CellAddress address, int unused, int* errorStart, int* errorEnd);
    // The cell's input text as the user would edit it; "" without a cell.
    std::string getCellString(CellAddress address);

    // Recalculation of every formula (or of those in a range), every cell
    // made stale first; the other sheets of the workbook are recalculated
    // with it, so that what they read from this one is current too. A
    // request made while one runs is dropped.
    void doRecalc();
    void doRecalc(CellAddress start, CellAddress end);

    // Range commands. Each marks the sheet changed and tells the document;
    // the store does the work (Cells). clearRange deletes the cells,
    // formats included: on a protected sheet only one existing cell of mode
    // 5 (s equal to e), otherwise nothing at all. With report: hook code 0,
    // the range redrawn, a recalculation when automatic.
    void clearRange(CellAddress s, CellAddress e, int report);
    void clearFormatRange(CellAddress s, CellAddress e);
    void clearNumericInputRange(CellAddress s, CellAddress e);
    void clearStringInputRange(CellAddress s, CellAddress e);
    void clearDataRange(CellAddress s, CellAddress e);
    void clearFormulaValuesRange(CellAddress s, CellAddress e);
    void convertNumToStr(CellAddress s, CellAddress e);
    void convertStrToNum(CellAddress s, CellAddress e);
    void convertFormulaToValueRange(CellAddress s, CellAddress e);
    void transposeRange(CellAddress, CellAddress) {}
    // Hook code 2 with the four corners, then the store's copy or move.
    // Neither looks at protection. lost, when given, keeps what the move's
    // undo needs to give lost references back (Cells::moveRangeTo).
    void copyRangeTo(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2);
    void moveRange(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2, LostReferences* lost = nullptr);

    // Data commands (SheetDataCommands.cpp), each marking the sheet changed.
    // Smart fill of start..end: mode 0 one fill from source, mode 1 each
    // column downwards from its top cell, mode 2 each row rightwards from
    // its first cell, any other mode nothing; the step panels are asked at
    // most once a command. Then a recalculation when automatic, else the
    // range redrawn. False when a step panel was cancelled (nothing changed).
    bool fillSmartToRange(CellAddress source, CellAddress start, CellAddress end, int mode);
    void autosumRange(CellAddress start, CellAddress end, int kind);
    // Redraws nothing: the caller does.
    void sortRange(CellAddress start, CellAddress end, int by, int key1, int order1, int key2, int order2, int key3,
                   int order3, int hasTitles);
    // The corners put in order (engine/AddressMoves.h), under the name the
    // sheet's own code calls it by.
    static void sortRange(CellAddress& first, CellAddress& second) { Cells::sortRange(first, second); }
    void createLabelTableAt(CellAddress at);
    void createLabelRange(CellAddress start, CellAddress end, int direction);

    // Matrix commands (SheetMatrixCommands.cpp): the store's matrix result
    // into the output range, the sheet marked changed. With report, a
    // result is followed by a recalculation when automatic, else a redraw.
    // Each returns the store's status (0, or -1 when nothing was written),
    // which the workbook's command reports to the user.
    int doRegression(CellAddress x1, CellAddress x2, CellAddress y1, CellAddress y2, CellAddress out1,
                     CellAddress out2, int report);
    int doMultiply(CellAddress a1, CellAddress a2, CellAddress b1, CellAddress b2, CellAddress out1,
                   CellAddress out2, int report);
    int doInvert(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2, int report);

    // The cell archive on pasteboards, paste and paste special, and
    // delimited text are free functions of the document layer taking the
    // sheet first (document/CellArchive.h, RangePaste.h, RangeText.h).

    // Entry points of foreign files, kept without effect: the first group
    // does nothing, the second only sets the sheet up.
    void initFromFile(void*) {}
    void initAndLoadExcel(void*) {}
    void initAndLoadTally(const char*) {}
    void exportWorkSheet(const char*, char, char) {}
    void exportSylk(const char*) {}
    void exportWK1(const char*) {}
    void exportExcel(const char*) {}
    void saveAs(const char*, int) {}
    void setLinkSheet(const char*) {}
    void initAndHalfLoad(const char*, const char*) { init(); }
    void initAndLoadLotus(const char*) { init(); }
    void initAndLoadSylk(const char*) { init(); }

    // Only the sheet's own link to the workbook and the store's bridge: for a
    // sheet whose store already names its owners (one just read from a file).
    void joinBook(WorkbookMgr* book, CellsInterface* bookBridge);

    // The stores of the workbook's sheets, this sheet's first; only its own
    // without a workbook that lists them.
    std::vector<Cells*> workbookStores();

private:
    void recalcWithin(CellAddress start, CellAddress end);
    void recalcEverySheet(CellAddress start, CellAddress end, bool noteStart, bool recordsFollowed);
    bool canFollowEntry();
    void recalcAfterEntry(CellAddress address);
    void noteCommand(int code, const CellAddress* addresses, int count);
    // After a full recalculation: the charts of the stores whose cells hold
    // other values than at the last one redraw (SheetGraphRedraw.cpp).
    void redrawChangedCharts(const std::vector<Cells*>& stores);
    // The charts of the stores that read one of the changed ranges.
    struct ChangedCells {
        std::uint16_t key;
        CellAddress start, end;
    };
    void redrawGraphsReading(const std::vector<ChangedCells>& changes, const std::vector<Cells*>& stores);
    template <class Apply>
    void changeSizes(int axis, CellAddress start, CellAddress end, int report, Apply apply);
    // The setter family's steps; steps are the flags of
    // SheetAttributeCommands.cpp.
    bool changeRangeAttribute(CellAddress start, CellAddress end, int report, unsigned steps,
                              const std::function<void(Format&)>& change);
    void showOrHide(CellAddress start, CellAddress end, int rows, int report, bool hide);
};

}  // namespace vorn
