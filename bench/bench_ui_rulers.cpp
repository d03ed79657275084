// Drawing the headings of one screen (1080 points of row numbers, 1920
// points of column letters) far down and far right on a sheet of maxCoord
// rows and columns, onto an image: only the headings that meet the
// rectangle are visited, so the time does not grow with the sheet. The goal
// is well under a millisecond a strip in a release build. (A column ruler
// is a widget, at most QWIDGETSIZE_MAX points wide; its strip is taken
// just inside that.)

#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "view/Ruler.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {

namespace {

struct Headings {
    Headings() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        sheet.init();
        sheet.setMaxNumberOfRows(maxCoord);
        sheet.setMaxNumberOfColumns(maxCoord);
    }
    ~Headings() {
        sheet.free();
        destroyDrawingObjects();
        FontProvider::setCurrent(nullptr);
    }

    int argc = 1;
    char name[16] = "bench_ui_rulers";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    QtFontProvider fonts;
    Sheet sheet;
};

Headings& headings() {
    static Headings h;
    return h;
}

void drawStrip(benchmark::State& state, int orientation, QSize rulerSize, VRect rect) {
    Headings& h = headings();
    Ruler ruler(QRect(QPoint(0, 0), rulerSize), orientation);
    ruler.setSheet(&h.sheet);
    QImage image(QSize(int(rect.width), int(rect.height)), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        // The strip far along the sheet lands on the image.
        if (orientation == 1) {
            painter.translate(0, -rect.y);
        } else {
            painter.translate(-rect.x, 0);
        }
        PainterContext context(&painter, true);
        CurrentContextScope scope(&context);
        ruler.drawRect(rect);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RowRulerFarDown(benchmark::State& state) {
    drawStrip(state, 1, QSize(45, 1080), VRect{0, 18.0 * (maxCoord - 100), 45, 1080});
}
BENCHMARK(BM_RowRulerFarDown)->Unit(benchmark::kMicrosecond);

void BM_ColumnRulerFarRight(benchmark::State& state) {
    const double x = 72.0 * 200000;
    drawStrip(state, 0, QSize(int(x) + 1920, 18), VRect{x, 0, 1920, 18});
}
BENCHMARK(BM_ColumnRulerFarRight)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
