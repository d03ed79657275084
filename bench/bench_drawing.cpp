// Painting a screenful of cells through dpsc: 5,000 filled cell rectangles
// and 2,000 short strings onto a 1920 x 1080 image, from opening the context
// to the last flush.

#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Paints cell grounds and short strings through dpsc onto one image, together and apart, so the
// cost of each can be told. The screen is built on first use and shared by the three benchmarks.
// The platform variable must be set before the application is made, since Qt reads it then. Each
// painting opens its own painter and context, makes the context current, draws, flushes and
// withdraws it.
struct Screen {
    Screen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        font = fonts.fontNamed("Helvetica", 12);
        for (int i = 0; i < 2000; ++i) {
            char text[16];
            // For i = 13 this gives 102947 % 100000 and 13, so "2947.13". No text is longer than
            // eight characters.
            std::snprintf(text, sizeof text, "%d.%02d", (i * 7919) % 100000, i % 100);
            strings.emplace_back(text);
        }
    }
    // Qt keeps using argc and argv as long as the application lives, so they are members and stand
    // before it.
    int argc = 1;
    char name[16] = "bench_drawing";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QtFontProvider fonts;
    const FontHandle* font = nullptr;
    std::vector<std::string> strings;
    QImage image{1920, 1080, QImage::Format_RGB32};
};

Screen& screen() {
    static Screen s;
    return s;
}

void paintCells(Screen& s, bool rectangles = true, bool strings = true) {
    QPainter painter(&s.image);
    PainterContext context(&painter, true);
    DrawingContext::setCurrent(&context);
    // 100 columns by 50 rows of cells, two ground colours.
    const float w = 19.2f;
    // 100 widths of 19.2 and 50 heights of 21.6 fill the 1920 x 1080 image exactly.
    const float h = 21.6f;
    for (int row = 0; rectangles && row < 50; ++row) {
        dpsc->setcolor(row % 2 ? 0xF0F0F0 : 0xFFFFFF);
        for (int col = 0; col < 100; ++col) dpsc->rectfill(col * w, row * h, w, h);
    }
    dpsc->setcolor(0);
    dpsc->setfont(s.font, 1);
    for (int i = 0; strings && i < 2000; ++i) {
        // Forty strings a row in every second column, so the last, 1999, falls in row 49, column
        // 78.
        const int row = i / 40;
        const int col = (i % 40) * 2;
        dpsc->showAt(s.strings[static_cast<std::size_t>(i)].c_str(), col * w + 2, row * h + 15);
    }
    // Must come before the context is withdrawn and the painter ends.
    dpsc->flush();
    DrawingContext::setCurrent(nullptr);
}

void BM_PaintScreenOfCells(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        paintCells(s);
        benchmark::DoNotOptimize(s.image.constBits());
    }
}
BENCHMARK(BM_PaintScreenOfCells)->Unit(benchmark::kMillisecond);

void BM_PaintCellRectanglesOnly(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) paintCells(s, true, false);
}
BENCHMARK(BM_PaintCellRectanglesOnly)->Unit(benchmark::kMillisecond);

// No ground is painted here, so the strings go over whatever the image already holds.
void BM_PaintStringsOnly(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) paintCells(s, false, true);
}
BENCHMARK(BM_PaintStringsOnly)->Unit(benchmark::kMillisecond);

} // namespace

}  // namespace vorn
