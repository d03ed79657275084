// How long the program takes from its start to a window that takes input:
// the application object, the shipped settings over a settings file, the
// delegate's launch (resources, fonts, drawing objects, settings, display
// formats) and the menu window on screen; then File > New to a workbook
// window whose sheet has the keyboard. The first case runs once, cold, as
// a real start does; the others repeat the launch in a warm process.
#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/QSettingsDefaultsBackend.h"
#include "platform/kit/VornDefaults.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

namespace vorn {

namespace {

// Each case has an application object of its own, gone before the next
// case (and long before the process's own teardown).
std::unique_ptr<QApplication> makeApplication() {
    static int argc = 1;
    static char name[] = "bench_ui_startup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return app;
}

// Settings of a run of their own, kept away from the user's.
QTemporaryDir& settingsFolder() {
    static QTemporaryDir folder;
    return folder;
}

void attachSettings() {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.reset();
    registerVornDefaults(defaults);
    defaults.setBackend(
        std::make_shared<QSettingsDefaultsBackend>(settingsFolder().filePath(QStringLiteral("Vorn.ini"))));
}

// Runs the event loop until the window is on screen (at most two seconds).
bool waitUntilExposed(QWidget* widget) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        QApplication::processEvents();
        if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed()) return true;
    }
    return false;
}

bool newWorkbookReady(AppDelegate& delegate) {
    WorkbookWindow* window = delegate.newDocument();
    if (!window || !waitUntilExposed(window)) return false;
    window->sheetView()->setFocus();
    QApplication::processEvents();
    return true;
}

void tearDown(std::unique_ptr<AppDelegate>& delegate) {
    delegate.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void BM_ColdStartToFirstWorkbookWindow(benchmark::State& state) {
    std::unique_ptr<QApplication> app;
    for (auto _ : state) {
        app = makeApplication();
        attachSettings();
        auto delegate = std::make_unique<AppDelegate>(&UserDefaults::standard());
        delegate->launch();
        if (!waitUntilExposed(delegate->menuWindow())) state.SkipWithError("menu window never shown");
        if (!newWorkbookReady(*delegate)) state.SkipWithError("workbook window never shown");
        state.PauseTiming();
        tearDown(delegate);
        state.ResumeTiming();
    }
    UserDefaults::standard().reset();
}
BENCHMARK(BM_ColdStartToFirstWorkbookWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LaunchToMenuWindow(benchmark::State& state) {
    const auto app = makeApplication();
    for (auto _ : state) {
        attachSettings();
        auto delegate = std::make_unique<AppDelegate>(&UserDefaults::standard());
        delegate->launch();
        if (!waitUntilExposed(delegate->menuWindow())) state.SkipWithError("menu window never shown");
        state.PauseTiming();
        tearDown(delegate);
        state.ResumeTiming();
    }
    UserDefaults::standard().reset();
}
BENCHMARK(BM_LaunchToMenuWindow)->Unit(benchmark::kMillisecond);

void BM_LaunchAndNewWorkbook(benchmark::State& state) {
    const auto app = makeApplication();
    for (auto _ : state) {
        attachSettings();
        auto delegate = std::make_unique<AppDelegate>(&UserDefaults::standard());
        delegate->launch();
        if (!waitUntilExposed(delegate->menuWindow()) || !newWorkbookReady(*delegate))
            state.SkipWithError("window never shown");
        state.PauseTiming();
        tearDown(delegate);
        state.ResumeTiming();
    }
    UserDefaults::standard().reset();
}
BENCHMARK(BM_LaunchAndNewWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
