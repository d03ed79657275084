// One step of a range drag over a full 1920 x 1080 view of filled cells: the
// image of the dragged range (painted once at the press) taken off the
// instance layer, drawn at the next cell, and the layer repainted on the
// window. The goal is one frame at 120 Hz, under 8 ms; the cells under the
// layer are not painted again.

#include "engine/Sheet.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/InstanceOverlay.h"
#include "view/drawing/QtFontProvider.h"
#include "view/SheetView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

constexpr int kRows = 61;
constexpr int kColumns = 27;

CellAddress at(int row, int column) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

struct Screen {
    int argc = 1;
    char arg0[8] = "bench";
    char* argv[2] = {arg0, nullptr};
    std::unique_ptr<QApplication> app;
    QtFontProvider fonts;
    std::unique_ptr<WorkbookMgr> book;
    std::unique_ptr<QWidget> window;
    SheetView* view = nullptr;
    InstanceOverlay* overlay = nullptr;

    Screen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        book = WorkbookMgr::initNew("Bench");
        Sheet& sheet = *book->theSheet();
        sheet.setMaxNumberOfRows(1000);
        sheet.setMaxNumberOfColumns(100);
        std::string text;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                text = (r + c) % 3 ? std::to_string(r * 100 + c) : "Item " + std::to_string(r * c);
                sheet.setCellString(text.c_str(), at(r, c), 0, nullptr, nullptr, 0, 0);
            }
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* field = new TbEditView;
        view = new SheetView;
        layout->addWidget(field);
        layout->addWidget(view);
        field->hide();
        view->setCellNum(nullptr, book.get(), field, &sheet, nullptr);
        overlay = new InstanceOverlay(window.get());
        window->resize(1920, 1080);
        window->show();
        QApplication::processEvents();
    }
    ~Screen() {
        window.reset();
        book.reset();
        FontProvider::setCurrent(nullptr);
    }
};

void BM_RangeDragStepOverFullView(benchmark::State& state) {
    Screen s;
    s.view->setRange(at(0, 0), at(kRows - 1, kColumns - 1), CellAddress::none(), 0);
    s.view->setupDrag(at(0, 0), at(0, 0), at(0, 0), Qt::MetaModifier, 0);
    int step = 0;
    for (auto _ : state) {
        s.view->nextDrag(at(step % 2, step % 2));
        s.overlay->repaint();
        ++step;
    }
    // Sentinel: the image is on the layer and nothing has moved yet.
    const bool drawn = s.overlay->isActive() && s.overlay->hasDrawing() && s.view->dragImage();
    const bool kept = s.book->theSheet()->getCellString(at(0, 1)) == "1";
    s.view->cleanupWindow();
    if (!drawn || !kept) state.SkipWithError("the drag image was not drawn over unchanged cells");
}
BENCHMARK(BM_RangeDragStepOverFullView)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
