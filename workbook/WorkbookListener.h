#pragma once
// What a workbook window's views are told of changes to the workbook's
// sheets. The window's controller forwards every notice of the sheets'
// bridges to its listener; the key names the sheet the notice is about.

#include "engine/CellAddress.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <string>

namespace vorn {

class WorkbookMgr;

class WorkbookListener {
public:
    virtual ~WorkbookListener();

    virtual void sheetChanged(std::uint16_t key) = 0;
    virtual void redrawAll(std::uint16_t key) = 0;
    virtual void redrawRect(std::uint16_t key, const VRect& rect) = 0;
    virtual void redrawRange(std::uint16_t key, CellAddress start, CellAddress end) = 0;
    virtual void sheetChangedSize(std::uint16_t key) = 0;
    virtual void updateLayers(std::uint16_t key, int layers) = 0;
    // The sheet list changed: a sheet was inserted or removed at a position.
    virtual void sheetInserted(int position) = 0;
    virtual void sheetRemoved(int position) = 0;
    // The window now shows the sheet at this position.
    virtual void sheetSelected(int position) = 0;
    // The tab of the sheet at this position shows this name (a new name, or
    // the old one again after a refused rename). Windows without tabs need
    // not listen.
    virtual void sheetRenamed(int position, const std::string& name);
    // The window's title changed (the workbook was saved under a new name).
    virtual void workbookRetitled() {}
    // The workbook's Save, asked for by a macro: a window saves as its Save
    // command does; without one the workbook is written to its path when it
    // has one. False when nothing was written.
    virtual bool saveWorkbook(WorkbookMgr& book);
    // A macro's REPORT( and PRINT( on the sheet with that key: printed as
    // the window's File > Print does, its panel shown with the report (or
    // the range; none for the window's own choice). False when nothing was
    // printed; a window that cannot print prints nothing.
    virtual bool printReport(WorkbookMgr&, std::uint16_t, const std::string&) { return false; }
    virtual bool printRange(WorkbookMgr&, std::uint16_t, CellAddress, CellAddress) { return false; }
    // What the window's view shows of the sheet with that key, in sheet
    // coordinates; false when the window does not show that sheet.
    virtual bool visibleRect(std::uint16_t, VRect&) { return false; }
    // The workbook's edited mark.
    virtual void workbookChanged(bool changed) = 0;
    // The selection of the window's sheet view: its range, or the current
    // cell twice. False when no view shows a sheet.
    virtual bool currentSelection(CellAddress&, CellAddress&) { return false; }
    // The sheet view selects start..end, keeping no particular current cell
    // and without scrolling.
    virtual void selectRange(CellAddress, CellAddress) {}
    // The same with the current cell given, scrolled into view with jump.
    virtual void setRange(CellAddress start, CellAddress end, CellAddress, int) { selectRange(start, end); }
    // The sheet view scrolls the rectangle (sheet coordinates) into view.
    virtual void scrollRectToVisible(const VRect&) {}
    // The sheet view selects the graph of that number (-1 none).
    virtual void selectGraph(int) {}
    // The graph of that number left the sheet with that key: a view that
    // has it selected lets go of it.
    virtual void graphCleared(std::uint16_t, int) {}
    // The entry field shows the current cell's contents again.
    virtual void reloadCurrentCell() {}
    // Revert is about to free every sheet: the views let go of them.
    virtual void workbookWillReload() {}
    // Revert replaced every sheet and the window state read from the file
    // (windowRecord, sheetViewRecord): the views start again from them.
    virtual void workbookReloaded() {}
};

}  // namespace vorn
