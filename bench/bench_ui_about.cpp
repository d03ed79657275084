// The info panel: made and shown with its picture (images already read, as
// after the first time), and one animation frame stepped and painted at the
// panel's size. Each run checks what it made or drew.

#include "app/InfoPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {

namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_ui_about";
    static char* argv[] = {name, nullptr};
    static const auto app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

void BM_InfoPanelOpened(benchmark::State& state) {
    ensureApplication();
    const AboutImages& images = aboutImages();
    bool shown = true;
    for (auto _ : state) {
        InfoPanel panel(images);
        panel.vstr()->setText(QString::fromStdString(versionText()));
        panel.show();
        QApplication::processEvents();
        shown = shown && panel.isVisible() && panel.view()->width() == kAboutPictureSize.width();
    }
    if (!shown) state.SkipWithError("the panel did not show its picture");
}
BENCHMARK(BM_InfoPanelOpened)->Unit(benchmark::kMillisecond);

void BM_AnimationFramePainted(benchmark::State& state) {
    ensureApplication();
    InfoPanel panel(aboutImages());
    AnimatedView* view = panel.view();
    QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->animate();
    int painted = 0;
    for (auto _ : state) {
        if (!view->isAnimated()) view->animate();
        view->tick();
        QPainter painter(&frame);
        view->paintFrame(painter);
        ++painted;
    }
    view->animateIt(false);
    // The still picture covers the view with its background.
    QPainter painter(&frame);
    view->paintFrame(painter);
    painter.end();
    if (painted == 0 || frame.pixelColor(5, 5).alpha() != 255) state.SkipWithError("the frame was not painted");
}
BENCHMARK(BM_AnimationFramePainted)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
