// The shared font panel opened for the first time and again, and a full
// 1920 x 1080 repaint of a sheet view right after a format change (bold and
// a thick outline over the visible block).
// Goals: the panel open under 100 ms, the repaint under 8 ms.
#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "view/SheetPainter.h"
#include "window/FontPanel.h"

#include <QApplication>
#include <QFontDialog>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {
namespace {

// One static Screen holds a filled sheet and an image, and the benchmarks open the font panel or
// paint the sheet into that image. The two panel benchmarks share the FontPanel and depend on
// their order: the first makes the dialog and leaves it hidden, the second shows it again in
// alternating fonts. The repaint benchmark changes formats with the timer stopped, then draws
// through a PainterContext that is the current drawing context just for that pass. Results are
// judged after the loops, so a failure is reported at the end and does not cut a run short.
constexpr VRect kView{0, 0, 1920, 1080};
// Rows and columns that are filled and formatted, 61 x 27 = 1,647 cells of the larger 1,000 by 100
// sheet.
constexpr int kRows = 61;
constexpr int kColumns = 27;

struct Screen {
    Screen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        // The provider is set before the drawing objects are made and cleared after they are
        // destroyed; the destructor keeps the reverse order.
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        sheet.init();
        sheet.cells.sheetDefaults().numRows = 1000;
        sheet.cells.sheetDefaults().numCols = 100;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // Numbers and words alternate like a chessboard, so both kinds of cell are
                // painted: row 2, column 1 gets "201" and row 2, column 2 gets "Item 2".
                const std::string text = (r + c) % 2 ? std::to_string(r * 100 + c) : "Item " + std::to_string(r);
                sheet.setCellString(text.c_str(), makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)),
                                    0, nullptr, nullptr, 0, 0);
            }
    }
    ~Screen() {
        // The dialog is a widget and must go while app is alive; members are destroyed only after
        // this body has run.
        delete FontPanel::shared().dialog();
        sheet.free();
        destroyDrawingObjects();
        FontProvider::setCurrent(nullptr);
    }
    int argc = 1;
    char name[28] = "bench_ui_format_changes";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    QtFontProvider fonts;
    Sheet sheet;
    QImage image{1920, 1080, QImage::Format_RGB32};
};

Screen& screen() {
    static Screen s;
    return s;
}

// Compares the family alone; a wrong size would pass.
bool panelShows(const QFont& font) {
    QFontDialog* panel = FontPanel::shared().dialog();
    return panel->isVisible() && panel->currentFont().family() == font.family();
}

void BM_FontPanelFirstOpen(benchmark::State& state) {
    screen();
    const QFont font(QStringLiteral("Liberation Serif"), 14);
    for (auto _ : state) {
        FontPanel::shared().orderFront(font, nullptr);
        QApplication::processEvents();
    }
    if (!panelShows(font)) state.SkipWithError("the panel is not showing the font");
    FontPanel::shared().dialog()->hide();
}
// One iteration, because a second would find the dialog already made. It is registered ahead of
// the reopening benchmark for the same reason, as benchmarks run in order of registration.
BENCHMARK(BM_FontPanelFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FontPanelOpenAgain(benchmark::State& state) {
    screen();
    // Two families in turn, so each opening has to change the font shown and panelShows can tell a
    // stale panel from a new one.
    const QFont fonts[2] = {QFont(QStringLiteral("Liberation Mono"), 10), QFont(QStringLiteral("Liberation Sans"), 12)};
    int turn = 0;
    bool shown = true;
    for (auto _ : state) {
        FontPanel::shared().orderFront(fonts[turn], nullptr);
        QApplication::processEvents();
        // The check and the hiding are left out of the time. The panel must be hidden here, or the
        // next pass would open one that is still visible.
        state.PauseTiming();
        shown = shown && panelShows(fonts[turn]);
        FontPanel::shared().dialog()->hide();
        turn ^= 1;
        state.ResumeTiming();
    }
    if (!shown) state.SkipWithError("the panel is not showing the font");
}
BENCHMARK(BM_FontPanelOpenAgain)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterAFormatChange(benchmark::State& state) {
    Screen& s = screen();
    const CellAddress first = makeAddress(0, 0);
    const CellAddress last = makeAddress(kRows - 1, kColumns - 1);
    // The outline starts one cell in from the block and ends at row index 59, column index 25, so
    // its four edges lie between filled cells.
    const CellAddress inner = makeAddress(kRows - 2, kColumns - 2);
    for (auto _ : state) {
        state.PauseTiming();
        s.sheet.setRangeToFontStyle(first, last, 1, 0);
        s.sheet.setRangeToThisBorder(makeAddress(1, 1), inner, 2, 0);
        state.ResumeTiming();
        QPainter painter(&s.image);
        PainterContext context(&painter, true);
        // Must be cleared again before context leaves its scope, or the current context would
        // point at a dead object.
        DrawingContext::setCurrent(&context);
        drawSheet(kView, CellAddress::none(), CellAddress::none(), -1, -1, 1, &s.sheet.cells);
        DrawingContext::setCurrent(nullptr);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    // The outline's top edge runs along the top of row 2.
    VRect cell{};
    // Row index 1 is the outline's top row, and column index 3 lies well away from its corners.
    // The pixel halfway along the cell's top edge must be black; the mask drops the alpha byte,
    // which is 0xff in an RGB32 image.
    s.sheet.getRectForCell(&cell, makeAddress(1, 3));
    if ((s.image.pixel(int(cell.x + cell.width / 2), int(cell.y)) & 0xffffff) != 0)
        state.SkipWithError("the outline is not painted");
}
BENCHMARK(BM_RepaintAfterAFormatChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
