#pragma once
// The engine bridge: how a sheet tells its document that something changed
// and asks it for what only the document layer knows. Each sheet that
// belongs to a workbook holds one; the workbook controller implements it for
// that sheet (its peer). A sheet without a workbook has none, and then no
// notice goes anywhere, no other sheet is found and its cells are shown
// through the built-in display formats.
//
// The hooks around evaluation and recalculation do nothing in this program;
// an implementation that shows progress or lets the user stop a long
// recalculation plugs in there.

#include "engine/CellAddress.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Cells;
class DisplayFormatter;
class Sheet;
class WorkbookMgr;

class CellsInterface {
public:
    virtual ~CellsInterface();

    // Notices to the document.
    // The sheet changed as a whole.
    virtual void sheetChanged() = 0;
    // Redraw the sheet's window.
    virtual void redrawAll() = 0;
    // Redraw a rectangle of the sheet (view coordinates).
    virtual void redrawRect(const VRect& rect) = 0;
    virtual void updateRect(const VRect& rect) = 0;
    // Redraw a range: its rectangle is Sheet::getRectForRange's.
    virtual void redrawRange(CellAddress start, CellAddress end) = 0;
    virtual void updateLayers(int layers) = 0;
    // The sheet's number of rows or columns, or its sizes, changed.
    virtual void sheetChangedSize() = 0;
    // The sheet's changed flag (the window's edited mark).
    virtual void setChanged(int changed) = 0;

    // Questions to the document.
    // The key, the name and the current cell of the sheet that holds this
    // bridge, for a store that is asked without its sheet.
    virtual std::uint16_t sheetKey() const = 0;
    virtual const char* sheetName() const = 0;
    virtual CellAddress theCellAddress() const = 0;
    virtual WorkbookMgr* getBook() = 0;
    // The store of the sheet the workbook currently shows.
    virtual Cells* getCells() = 0;
    // The workbook's sheet with that key, and its store; null when none.
    virtual Sheet* getSheetForKey(std::uint16_t key) = 0;
    virtual Cells* getCellsForKey(std::uint16_t key) = 0;
    // The stores of every sheet of the workbook; a bridge that cannot list
    // them gives none, and the sheet then stands alone.
    virtual void workbookStores(std::vector<Cells*>& stores) { stores.clear(); }
    // The name of the workbook's sheet with that key; null when none.
    virtual const char* getNameForKey(std::uint16_t key) = 0;
    // The workbook's sheet of that name; null when none.
    virtual Sheet* sheetWithName(const std::string& name) = 0;
    // Reads the sheet of that name from a workbook file that is not open;
    // null when it cannot. name receives the book's name when the workbook
    // gives one back.
    virtual Sheet* readSheet(const std::string& sheetName, const std::string& bookPath,
                             std::optional<std::string>& name) = 0;
    // The workbook's display-format table; null for a position it does not
    // have.
    virtual const char* patternAtIndex(int code) const = 0;
    virtual const char* nameAtIndex(int code) const = 0;
    virtual const DisplayFormatter* formatterAtIndex(int code) const = 0;

    // The workbook's label of that name (names match exactly): its two
    // corners and the key of its sheet. A bridge without labels finds none.
    virtual bool findLabel(const std::string& name, CellAddress& first, CellAddress& second,
                           std::uint16_t& key) {
        (void)name;
        (void)first;
        (void)second;
        (void)key;
        return false;
    }

    // The workbook's labels by position, and a new label (replacing one of
    // that name). A bridge without labels has none and keeps none.
    virtual int numberOfLabels() { return 0; }
    virtual std::optional<std::string> labelAt(int index) {
        (void)index;
        return std::nullopt;
    }
    virtual void addLabel(const std::string& name, CellAddress first, CellAddress last, std::uint16_t key,
                          int grow) {
        (void)name;
        (void)first;
        (void)last;
        (void)key;
        (void)grow;
    }

    // The cells of s1..s2 moved by the offsets, or start..end grew by one
    // row at its bottom: what the workbook keeps on cells of this sheet
    // (its labels) follows. A bridge without such things does nothing.
    virtual void cellsMoved(CellAddress s1, CellAddress s2, int dr, int dc) {
        (void)s1;
        (void)s2;
        (void)dr;
        (void)dc;
    }
    virtual void rangeGrown(CellAddress start, CellAddress end) {
        (void)start;
        (void)end;
    }

    // The script hook: runs the workbook's macro of that name on this
    // bridge's sheet, telling the user of its first error; false when there
    // is no such macro or it failed. A bridge without macros runs none.
    virtual bool runScript(const std::string& name) {
        (void)name;
        return false;
    }
    // A macro's rename of this bridge's sheet, under the rules of a rename
    // of its tab: the same refusals, told the same way, and the workbook's
    // formulas that named the old name relinked. True when the sheet has
    // the name afterwards. A bridge without a workbook answers nothing and
    // leaves the naming to the store.
    virtual std::optional<bool> renameSheet(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    // Saves the sheet's workbook as its Save command does (asking for a
    // path when it has none); false when nothing was written.
    virtual bool saveWorkbook() { return false; }
    virtual bool hasScript(const std::string& name) {
        (void)name;
        return false;
    }

    // A macro's REPORT( and PRINT(: the named report, or the range (both
    // corners none: what the print command itself would take), printed
    // through the workbook's print command with its panel; false when
    // nothing was printed. A bridge without a window prints nothing.
    virtual bool printReport(const std::string& name) {
        (void)name;
        return false;
    }
    virtual bool printRange(CellAddress first, CellAddress last) {
        (void)first;
        (void)last;
        return false;
    }
    // The part of the sheet a view of it shows, in sheet coordinates; false
    // when no view shows the sheet.
    virtual bool visibleRect(VRect& rect) {
        (void)rect;
        return false;
    }

    // Hooks.
    virtual void prepareExecuteRpn() = 0;
    virtual void finishedExecuteRpn() = 0;
    virtual void beginRecalc() = 0;
    // Progress of a recalculation, as "25.000000%".
    virtual void showProgress(const char* text) = 0;
    // Non-zero ends a recalculation that is running.
    virtual int shouldStop() = 0;
    // Every command of a sheet reports itself: an action code, the
    // addresses it touched and their count.
    virtual void noteCommand(int code, const CellAddress* addresses, int count) = 0;

    // Resolves a sheet named in a formula: a sheet of this workbook, or
    // "book//sheet" in an open workbook or in the book's file. A leading
    // "//" is skipped. The two middle texts have no effect. first and
    // second (either may be null) are cleared, then receive texts for
    // rewriting the reference when the sheet was found under another name:
    // "[book]\"sheet\"" forms, or "[book]" when an open workbook answered by
    // name. Returns the sheet or null.
    Sheet* getSheet(const char* text, const char* unused1, const char* unused2,
                    std::optional<std::string>* first, std::optional<std::string>* second);
};

// A book path as workbooks are compared by: "." and ".." parts resolved,
// repeated and trailing slashes dropped.
std::string standardizedBookPath(const std::string& path);

}  // namespace vorn
