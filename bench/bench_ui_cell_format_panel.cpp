// The cell format inspector: making and opening it, loading it as the
// current cell moves, and applying a format to a 100,000-cell range with its
// undo snapshot. Each run checks what it made or changed, so a fast wrong
// answer stops with an error.

#include "engine/Cells.h"
#include "engine/FixedFontProvider.h"
#include "engine/Sheet.h"
#include "panels/CellFormatPanel.h"
#include "panels/InspectorController.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

// Holds the application, fonts and workbook that the three benchmarks share through inspector().
// Each benchmark drives the shared CellFormatPanel against the one sheet, so cells entered by one
// remain for the next. The application must exist before a panel is made, and the destructor takes
// the panels down first, then the workbook, then the font provider, while the application is still
// alive.
struct Inspector {
    Inspector() {
        // Qt reads the platform name when the application is constructed, so it has to be set
        // before the next line.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        book = WorkbookMgr::initNew("Bench");
        sheet = book->theSheet();
        book->undoMgr().setLevelsOfUndo(1);
    }
    ~Inspector() {
        CellFormatPanel::destroyShared();
        InspectorController::destroyShared();
        book.reset();
        FontProvider::setCurrent(nullptr);
    }

    // QApplication keeps a reference to argc and uses argv for as long as it lives. Declared ahead
    // of app, these members are destroyed after it.
    int argc = 1;
    char name[32] = "bench_ui_cell_format_panel";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    FixedFontProvider fonts;
    std::unique_ptr<WorkbookMgr> book;
    Sheet* sheet = nullptr;
};

Inspector& inspector() {
    static Inspector i;
    return i;
}

CellAddress cellAt(int row, int column) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

// The format comes from the sheet's current cell, not from start, so callers that move call
// setCellAddress first.
void load(CellFormatPanel& panel, Sheet& sheet, CellAddress start, CellAddress end) {
    panel.setFormat(sheet.getFormatForAddress(sheet.currentCell), start, end, sheet);
}

void BM_CellFormatPanelOpens(benchmark::State& state) {
    Inspector& in = inspector();
    in.sheet->setCellAddress(cellAt(0, 0));
    for (auto _ : state) {
        // Dropping the shared panel makes every pass pay for building it, not just for showing it
        // again.
        CellFormatPanel::destroyShared();
        CellFormatPanel& panel = CellFormatPanel::cellFormatInspector();
        panel.openFormatPanel();
        load(panel, *in.sheet, cellAt(0, 0), cellAt(0, 0));
        QApplication::processEvents();
        if (!panel.isActive() || !InspectorController::inspectorWindow()->isVisible()) {
            state.SkipWithError("the inspector did not open");
            break;
        }
    }
}
BENCHMARK(BM_CellFormatPanelOpens)->Unit(benchmark::kMillisecond);

void BM_CellFormatPanelLoadOnCursorMove(benchmark::State& state) {
    Inspector& in = inspector();
    // Fills rows 0, 2, up to 18 and leaves the odd rows empty, so the cursor meets filled and
    // empty cells in turn.
    for (int r = 0; r < 20; r += 2) in.sheet->setCellString("12.5", cellAt(r, 0), 0, nullptr, nullptr, 0, 0);
    // Counted after the fill, so any later growth comes from the loads.
    const std::size_t cells = in.sheet->cells.cellCount();
    CellFormatPanel& panel = CellFormatPanel::cellFormatInspector();
    panel.openFormatPanel();
    int row = 0;
    for (auto _ : state) {
        const CellAddress here = cellAt(row, 0);
        in.sheet->setCellAddress(here);
        load(panel, *in.sheet, here, here);
        // Runs through rows 0 to 19 and wraps to 0.
        row = (row + 1) % 20;
    }
    // Half the rows were empty; loading there made no cell.
    if (in.sheet->cells.cellCount() != cells) state.SkipWithError("a load added cells to the sheet");
}
BENCHMARK(BM_CellFormatPanelLoadOnCursorMove)->Unit(benchmark::kMicrosecond);

void BM_CellFormatPanelApply100000Cells(benchmark::State& state) {
    Inspector& in = inspector();
    constexpr int kRows = 1000, kColumns = 100;
    // Enters a number in every second column: 50,000 of the range's 100,000 cells.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; c += 2)
            in.sheet->setCellString(std::to_string(r + c).c_str(), cellAt(r, c), 0, nullptr, nullptr, 0, 0);
    CellFormatPanel& panel = CellFormatPanel::cellFormatInspector();
    in.sheet->setCellAddress(cellAt(0, 0));
    load(panel, *in.sheet, cellAt(0, 0), cellAt(kRows - 1, kColumns - 1));
    ColorWord colour = 1;
    for (auto _ : state) {
        panel.workingFormat().textColor = colour;
        panel.apply();
        // Looks at the far corner (999, 99) and at (500, 1). Both lie in odd columns, which the
        // fill above left without entries, so the format must reach such cells too.
        if (in.sheet->getFormatForAddress(cellAt(kRows - 1, kColumns - 1)).textColor != colour ||
            in.sheet->getFormatForAddress(cellAt(kRows / 2, 1)).textColor != colour) {
            state.SkipWithError("the range did not take the format");
            break;
        }
        // Switches between 1 and 2, so the next apply has a real change to make and a stale colour
        // fails the check.
        colour = colour == 1 ? 2 : 1;
    }
}
BENCHMARK(BM_CellFormatPanelApply100000Cells)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
