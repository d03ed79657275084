// The Report panel: opening it on a workbook of 20 report formats (goal
// under 100 ms), repainting a Letter page with its grid and 50 tags (goal
// under 8 ms) and one step of a tag drag (goal under 8 ms). Each checks what
// it made: the list's length, a tag's border on the painted page, the
// dragged tag's position.

#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/Report.h"
#include "reports/ui/TbPaperView.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

struct Fixture {
    Fixture() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        mgr = WorkbookMgr::initNew("Bench");
        for (int i = 0; i < 20; ++i) {
            ReportFormat rf;
            rf.setName("Report " + std::to_string(i));
            addReport(*mgr, rf);
        }
    }

    int argc = 1;
    char name[16] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<WorkbookMgr> mgr;
};

// Kept to the end: the application object outlives the input devices the
// drag events made, which Qt takes down with its own statics.
Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

// A Letter page at 100% with its grid shown and 50 tags in ten rows of five.
void fillPage(TbPaperView& page) {
    page.figureScale(612, 792, 1.0);
    page.layout().hasGrid = true;
    for (int i = 0; i < 50; ++i) {
        ReportTag tag;
        tag.type = i % 7;
        tag.mode = 0;
        tag.x = static_cast<float>(40 + (i % 5) * 110);
        tag.y = static_cast<float>(60 + (i / 5) * 70);
        tag.width = 90;
        tag.height = 20;
        tag.text = tagSample(tag.type);
        page.addTag(tag);
    }
}

void panelOpens(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto panel = std::make_unique<Report>();
        panel->openPanel(*f.mgr, f.mgr->theSheet());
        if (panel->reportList()->count() != 20) {
            state.SkipWithError("the list does not hold the 20 reports");
            return;
        }
        panel->hidePanel();
    }
}
BENCHMARK(panelOpens)->Unit(benchmark::kMillisecond);

void pageRepaintWithGridAndFiftyTags(benchmark::State& state) {
    fixture();
    TbPaperView page;
    fillPage(page);
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    // The first tag's left border, at x 40, drawn black above its bottom edge.
    if (image.pixelColor(40, 792 - 70).value() > 64) state.SkipWithError("the first tag's border is not drawn");
}
BENCHMARK(pageRepaintWithGridAndFiftyTags)->Unit(benchmark::kMillisecond);

void tagDragStep(benchmark::State& state) {
    fixture();
    TbPaperView page;
    fillPage(page);
    page.show();
    // Press in the middle of the first tag and drag it one point at a time,
    // to and fro.
    const auto send = [&page](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&page, &event);
    };
    const QPointF start(85, 792 - 70);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    long steps = 0;
    for (auto _ : state) {
        send(QEvent::MouseMove, start + QPointF(steps % 2, 0), Qt::LeftButton);
        QApplication::processEvents();
        ++steps;
    }
    const float x = page.layout().tags().front().tag.x;
    send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    if (x != static_cast<float>(40 + (steps - 1) % 2)) state.SkipWithError("the tag did not follow the pointer");
}
BENCHMARK(tagDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
