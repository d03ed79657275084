// Painting a full 1920 x 1080 view of a sheet whose visible cells all hold
// numbers, strings (some spilling over empty neighbours) and formulas: a
// full redraw by the sheet painter onto an image, from opening the context
// to the last flush. The goal is one frame at 120 Hz, under 8 ms. The
// second benchmark sends the same pass to a context that only takes the
// bytes, which is what the painter itself costs.

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/RecordingContext.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "view/SheetPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

constexpr VRect kView{0, 0, 1920, 1080};
constexpr int kRows = 61;     // 1080 / 18, and the row cut at the bottom
constexpr int kColumns = 27;  // 1920 / 72

// A context that drops what it is sent once the sequence is whole.
class DiscardingContext : public RecordingContext {
protected:
    void acceptSequence(const std::uint8_t*, std::size_t) override {}
};

struct Screen {
    Screen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        sheet.init();
        sheet.cells.sheetDefaults().numRows = 1000;
        sheet.cells.sheetDefaults().numCols = 100;
        sheet.cells.sheetDefaults().hasClearBkg = 0;
        std::string text;
        std::string left;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const CellAddress at = makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
                switch ((r * 7 + c) % 3) {
                case 0: text = std::to_string(r * 1000 + c) + "." + std::to_string((r * c) % 100); break;
                case 1: text = (c % 9 == 4 && r % 2) ? "A longer label that spills" : "Item " + std::to_string(r * c); break;
                default:
                    // Two columns left holds a number.
                    adToStr(makeAddress(static_cast<std::uint32_t>(r), c > 1 ? static_cast<std::uint32_t>(c - 2) : 0u), left);
                    text = c > 1 ? "=" + left + "*2+1" : "=SUM(3,4)/7";
                    break;
                }
                sheet.setCellString(text.c_str(), at, 0, nullptr, nullptr, 0, 0);
            }
        }
        // Room to the right of every spilling label.
        for (int r = 1; r < kRows; r += 2)
            for (int c = 4; c < kColumns; c += 9) sheet.cells.deleteCell(makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c + 1)));
        sheet.doRecalc();
    }
    ~Screen() {
        sheet.free();
        destroyDrawingObjects();
        FontProvider::setCurrent(nullptr);
    }
    int argc = 1;
    char name[24] = "bench_ui_sheet_painter";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QtFontProvider fonts;
    Sheet sheet;
    QImage image{1920, 1080, QImage::Format_RGB32};
};

Screen& screen() {
    static Screen s;
    return s;
}

void BM_PaintFullSheetView(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        QPainter painter(&s.image);
        PainterContext context(&painter, true);
        DrawingContext::setCurrent(&context);
        drawSheet(kView, CellAddress::none(), CellAddress::none(), -1, -1, 1, &s.sheet.cells);
        DrawingContext::setCurrent(nullptr);
        benchmark::DoNotOptimize(s.image.constBits());
    }
}
BENCHMARK(BM_PaintFullSheetView)->Unit(benchmark::kMillisecond);

void BM_PaintFullSheetViewStreamOnly(benchmark::State& state) {
    Screen& s = screen();
    DiscardingContext context;
    DrawingContext::setCurrent(&context);
    for (auto _ : state) drawSheet(kView, CellAddress::none(), CellAddress::none(), -1, -1, 1, &s.sheet.cells);
    DrawingContext::setCurrent(nullptr);
}
BENCHMARK(BM_PaintFullSheetViewStreamOnly)->Unit(benchmark::kMillisecond);

// A view whose rows from the second on are a million hidden ones: the
// working data holds only the rows shown, and the walk over the hidden
// block is all the extra cost.
void BM_PaintViewOverAMillionHiddenRows(benchmark::State& state) {
    Screen& s = screen();
    Sheet sheet;
    sheet.init();
    sheet.cells.sheetDefaults().numRows = 2000000;
    for (int r = 1; r <= 1000000; ++r) sheet.cells.rowSizes().hide(r, 1);
    for (int r = 0; r < 1000100; r += 1000) sheet.setCellString("12.5", makeAddress(static_cast<std::uint32_t>(r), 0), 0, nullptr, nullptr, 0, 0);
    DiscardingContext context;
    DrawingContext::setCurrent(&context);
    for (auto _ : state) drawSheet(kView, CellAddress::none(), CellAddress::none(), -1, -1, 1, &sheet.cells);
    DrawingContext::setCurrent(nullptr);
    sheet.free();
    (void)s;
}
BENCHMARK(BM_PaintViewOverAMillionHiddenRows)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
