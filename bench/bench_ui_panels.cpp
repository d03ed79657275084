// Opening the shared inspector window for the first time, and repainting
// the cell previewer, a colour well, a font well and the two pickers, each
// onto an image as the screen would get them. Each run checks what it
// drew or made, so a fast wrong answer stops with an error.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "panels/AlignmentButton.h"
#include "panels/BorderButton.h"
#include "panels/CellPreviewer.h"
#include "panels/FontWell.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/TbColorWell.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {

namespace {

// A static fixture provides the application, the fonts, the drawing objects and one Cells store.
// The window benchmark destroys and reopens the shared inspector window on each pass; the others
// set up a widget once, render it into an image of its own size and test chosen pixels. No widget
// is shown for the repaints: render() draws directly into the image, so no event loop is needed
// and the time is that of painting plus the check. The sample points follow from the sizes given
// to resize, so a changed size needs new points.
struct Panels {
    Panels() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        // The font provider comes before the drawing objects and the cells. The destructor undoes
        // the three steps in reverse, while app and fonts still exist.
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        cells.init();
    }
    ~Panels() {
        cells.free();
        destroyDrawingObjects();
        FontProvider::setCurrent(nullptr);
    }

    // Declared ahead of app because QApplication holds on to argc and argv until it is destroyed.
    int argc = 1;
    char name[16] = "bench_ui_panels";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    QtFontProvider fonts;
    Cells cells;
};

Panels& panels() {
    static Panels p;
    return p;
}

// Call it after resize, since the image takes the widget's size at that moment. The fill is needed
// because a new QImage holds undefined pixels, which could pass or fail a check by chance.
QImage imageFor(const QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BM_InspectorWindowFirstOpen(benchmark::State& state) {
    panels();
    for (auto _ : state) {
        InspectorController::destroyShared();
        // No workbook is passed, so the cost of loading a sheet into an inspector stays out of the
        // figure.
        InspectorController::startInspectorsForBook(nullptr);
        QApplication::processEvents();
        if (!InspectorController::inspectorWindow()->isVisible() ||
            InspectorController::inspectorMatrix()->buttons().size() != 9) {
            state.SkipWithError("the inspector window did not open with its nine buttons");
            break;
        }
    }
    InspectorController::destroyShared();
}
BENCHMARK(BM_InspectorWindowFirstOpen)->Unit(benchmark::kMillisecond);

void BM_CellPreviewerRepaint(benchmark::State& state) {
    Panels& p = panels();
    ACell* cell = p.cells.newCell(makeAddress(0, 0));
    cell->setString("Preview 123");
    // The format is fetched, changed as a local value and put back with setFormat; the edits below
    // have no effect on the cell until then.
    Format format = cell->getFormat();
    format.otherInfo.setBorder(3);
    format.otherInfo.setTopBorder(1);
    format.otherInfo.setRightBorder(1);
    format.otherInfo2.setUnderline(1);
    // The low byte is red in this colour value, which is why the check expects QColor(255, 0, 0).
    format.borderColor = 0x0000ff;
    cell->setFormat(format);
    CellPreviewer previewer;
    previewer.resize(240, 120);
    // The frame is 100 by 24 in a previewer of 240 by 120. Centred, it spans x from 70 to 170 and
    // y from 48 to 72, so the point (171, 60) tested below is just past the right edge, at half
    // height.
    previewer.setCell(cell, &p.cells, {0, 0, 100, 24});
    previewer.setGrid(true, 0xaaaaaa, 0xffffff);
    QImage image = imageFor(previewer);
    for (auto _ : state) {
        previewer.render(&image);
        // The right border band lies just outside the cell: red.
        if (image.pixelColor(171, 60) != QColor(255, 0, 0)) {
            state.SkipWithError("the previewer did not draw its right border");
            break;
        }
    }
}
BENCHMARK(BM_CellPreviewerRepaint)->Unit(benchmark::kMicrosecond);

void BM_ColorWellRepaint(benchmark::State& state) {
    panels();
    TbColorWell well;
    well.resize(48, 32);
    well.setTbColor(TbColorFromRGB(0, 0, 255, 0));
    QImage image = imageFor(well);
    for (auto _ : state) {
        well.render(&image);
        // The middle of the 48 by 32 well, away from any frame at its edges.
        if (image.pixelColor(24, 16) != QColor(0, 0, 255)) {
            state.SkipWithError("the well did not show its colour");
            break;
        }
    }
}
BENCHMARK(BM_ColorWellRepaint)->Unit(benchmark::kMicrosecond);

void BM_FontWellRepaint(benchmark::State& state) {
    panels();
    FontWell well;
    well.resize(160, 28);
    well.setFont({"Times-Roman", 12});
    QImage image = imageFor(well);
    for (auto _ : state) {
        well.render(&image);
        bool inked = false;
        // The exact glyph pixels depend on the font found, so the scan looks for one dark pixel
        // and stops there. It covers x 2 to 157 and y 6 to 21 of the 160 by 28 well, leaving out
        // the margins so that a frame line is not taken for text.
        for (int x = 2; x < 158 && !inked; ++x)
            for (int y = 6; y < 22 && !inked; ++y) inked = image.pixelColor(x, y).lightness() < 128;
        if (!inked) {
            state.SkipWithError("the well wrote no text");
            break;
        }
    }
}
BENCHMARK(BM_FontWellRepaint)->Unit(benchmark::kMicrosecond);

void BM_PickersRepaint(benchmark::State& state) {
    panels();
    AlignmentButton align;
    align.resize(60, 60);
    align.setTag(4);
    BorderButton border;
    border.resize(60, 60);
    border.setTop(1);
    // One image for each picker, made after both have their size, so neither drawing covers the
    // other.
    QImage alignImage = imageFor(align);
    QImage borderImage = imageFor(border);
    for (auto _ : state) {
        align.render(&alignImage);
        border.render(&borderImage);
        // With only the top border set, the middle of the top edge must be black and the centre
        // white. The second test rejects a picker that came out dark all over.
        if (!align.crossHair() || borderImage.pixelColor(30, 0) != QColor(Qt::black) ||
            borderImage.pixelColor(30, 30) != QColor(Qt::white)) {
            state.SkipWithError("a picker did not draw its choice");
            break;
        }
    }
}
BENCHMARK(BM_PickersRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
