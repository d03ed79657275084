// What the personal tool bar costs: opening one of 10 sets of 30 full slots
// from its folder (goal: under 100 ms), saving it (under 50 ms), and one
// drop of several types with a picture on an empty slot (under 16 ms).
// Each run checks what it ends with.

#include "app/toolbar/RyShelf2.h"
#include "app/toolbar/ToolBar.h"
#include "platform/kit/TestAlertResponder.h"

#include <QApplication>
#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vorn {

namespace {

struct App {
    App() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        ::setenv("XDG_DATA_HOME", dir.path().toUtf8().constData(), 1);
    }

    // The application object refers to argc and argv as long as it lives, so they stand before it
    // and are destroyed after it.
    int argc = 1;
    char name[32] = "bench_ui_tool_bar";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
};

// The first caller builds the application and later calls do nothing, so the benchmarks can run in
// any order or alone.
void ensureApplication() { static App app; }

QByteArray pngOf(int size, QColor colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    // The painter is a temporary that ends with this statement, so painting is over before the
    // image is saved.
    QPainter(&image).drawEllipse(2, 2, size - 4, size - 4);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<QMimeData> parkedData(int n) {
    auto data = std::make_unique<QMimeData>();
    // The remainder keeps the hue within the 0 to 359 that HSV takes: n = 299 gives 2093 % 360 =
    // 293.
    data->setData(QStringLiteral("image/png"), pngOf(40, QColor::fromHsv(n * 7 % 360, 200, 200)));
    data->setText(QStringLiteral("slot %1").arg(n));
    // Only the low byte of n is kept, so 299 fills the data with 43.
    data->setData(QStringLiteral("application/x-vorn-TbCellType"), QByteArray(200, char(n)));
    return data;
}

// The personal tool bar with 10 sets of 30 full slots: half commands,
// half data with a picture.
ToolBar& fullToolBar() {
    // The shared bar is dropped and its folder deleted before a new bar is opened, so that no
    // slots carry over from an earlier benchmark.
    ToolBar::discardShared();
    // Each run starts from no folder, not from the last run's.
    std::error_code error;
    if (const auto folder = personalToolBarFolder()) std::filesystem::remove_all(*folder, error);
    ToolBar& bar = ToolBar::openPanelShared();
    // A new bar already has one set, so nine more make the ten that allFull() expects.
    for (int set = 1; set < 10; ++set) bar.addTab(nullptr);
    for (int set = 0; set < 10; ++set) {
        RyShelf2& shelf = bar.shelf(set);
        for (int i = 0; i < 30; ++i) {
            // Five rows of six, filled row by row: i = 17 lands in row 2, column 5.
            const QPoint at = RyShelf2::slotRect(i / 6, i % 6).center();
            if (i % 2 == 0) {
                VornCommandCell command;
                command.setType(std::uint32_t(1 + i) | kVariableTargetBit, "doRecalc:");
                shelf.dropAt(at, *command.mimeData(), nullptr);
            } else {
                // The data is freed as soon as this statement ends, so the slot cannot lean on it
                // later.
                shelf.dropAt(at, *parkedData(set * 30 + i), nullptr);
            }
        }
    }
    return bar;
}

bool allFull(const ToolBar& bar) {
    if (bar.shelfCount() != 10) return false;
    for (int set = 0; set < 10; ++set) {
        const auto& cells = bar.shelf(set).grid().cells;
        if (std::count_if(cells.begin(), cells.end(), [](const RyShelf2Item& slot) { return slot.hasContents(); }) != 30)
            return false;
    }
    return true;
}

void BM_OpenToolBarOfTenFullSets(benchmark::State& state) {
    ensureApplication();
    if (fullToolBar().save() != ToolBarSaveResult::saved) state.SkipWithError("the tool bar was not saved");
    // With the shared bar gone, the timed bars have to get their slots from the folder.
    ToolBar::discardShared();
    bool full = true;
    for (auto _ : state) {
        ToolBar bar(ToolBar::Kind::personal);
        // allFull() stands on the left so that it runs in every pass, even after a failure; its
        // cost is part of the time.
        full = allFull(bar) && full;
    }
    if (!full) state.SkipWithError("a set came back with an empty slot");
}
BENCHMARK(BM_OpenToolBarOfTenFullSets)->Unit(benchmark::kMillisecond);

void BM_SaveToolBarOfTenFullSets(benchmark::State& state) {
    ensureApplication();
    TestAlertResponder alerts(AlertDefaultReturn);
    ToolBar& bar = fullToolBar();
    bool saved = true;
    for (auto _ : state) saved = bar.save() == ToolBarSaveResult::saved && saved;
    ToolBar::discardShared();
    // Read into a second bar, so the check sees what was saved and not what was in memory.
    ToolBar again(ToolBar::Kind::personal);
    if (!saved || !allFull(again)) state.SkipWithError("the saved tool bar did not read back full");
}
BENCHMARK(BM_SaveToolBarOfTenFullSets)->Unit(benchmark::kMillisecond);

void BM_DropOnAnEmptySlot(benchmark::State& state) {
    ensureApplication();
    RyShelf2 shelf(5, 6);
    const std::unique_ptr<QMimeData> data = parkedData(3);
    const QPoint at = RyShelf2::slotRect(2, 3).center();
    bool taken = true;
    for (auto _ : state) {
        taken = shelf.dropAt(at, *data, nullptr) && taken;
        // Emptied within the timed pass, so the next drop meets an empty slot again.
        shelf.slot(2, 3).emptyCell();
    }
    // The loop leaves the slot empty, so one more drop gives the check something to look at.
    shelf.dropAt(at, *data, nullptr);
    const RyShelf2Item& slot = shelf.slot(2, 3);
    if (!taken || !slot.hasContents() || slot.image().size() != QSize(40, 40) ||
        *slot.getRepForType(QStringLiteral("text/plain")) != data->data(QStringLiteral("text/plain")))
        state.SkipWithError("the drop was not kept whole");
}
BENCHMARK(BM_DropOnAnEmptySlot)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
