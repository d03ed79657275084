#pragma once
// A workbook window in miniature for the sheet view tests: a new workbook,
// its sheet shown by a SheetView inside a scroll area, the entry field
// above it, and the workbook's notices passed to the view as the window's
// controller would. The view records every rectangle it is asked to paint.

#include "engine/FontProvider.h"
#include "tests/common/SettingsGlobalsGuard.h"
#include "view/drawing/QtFontProvider.h"
#include "view/SheetView.h"
#include "view/ViewSettingsSnapshot.h"
#include "workbook/WorkbookListener.h"

#include <gtest/gtest.h>

#include <QRegion>

#include <memory>

class QScrollArea;

namespace vorn {

class Sheet;
class WorkbookMgr;

// Paints as the view does and keeps what each paint covered.
class RecordingSheetView : public SheetView {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ViewListener : public WorkbookListener {
public:
    SheetView* view = nullptr;
    void sheetChanged(std::uint16_t) override;
    void redrawAll(std::uint16_t) override;
    void redrawRect(std::uint16_t, const VRect& rect) override;
    void redrawRange(std::uint16_t, CellAddress start, CellAddress end) override;
    void sheetChangedSize(std::uint16_t) override;
    void updateLayers(std::uint16_t, int) override;
    void sheetInserted(int) override {}
    void sheetRemoved(int) override {}
    void sheetSelected(int) override {}
    void workbookChanged(bool) override {}
};

class SheetViewFixture : public SettingsGlobalsTest<ViewSettingsSnapshot> {
protected:
    SheetViewFixture();
    ~SheetViewFixture() override;

    static CellAddress at(std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); }
    // Paints what is pending and forgets it.
    void settle();
    // The centre of a cell in the view's coordinates.
    QPoint centreOf(CellAddress cell) const;
    VRect rectOf(CellAddress cell) const;
    // Makes a cell current with nothing selected.
    void makeCurrent(CellAddress cell);

    QtFontProvider fonts;
    std::unique_ptr<WorkbookMgr> book;
    Sheet* sheet = nullptr;
    ViewListener listener;
    std::unique_ptr<QWidget> window;
    QScrollArea* scroll = nullptr;
    TbEditView* field = nullptr;
    RecordingSheetView* view = nullptr;
};

}  // namespace vorn
