// What the workbook window's two command buttons cost: both full, their
// records written from the buttons, framed as a file holds them, read back
// and put on the buttons again (the part of saving and opening a workbook
// that is theirs); and a command dropped on a full button, from its drag
// data to its icon and tip. Each run checks the commands it ends with.

#include "platform/kit/TestAlertResponder.h"
#include "support/VornCommandButton.h"
#include "support/VornCommandCell.h"

#include <QApplication>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {

namespace {

struct Buttons {
    Buttons() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }

    int argc = 1;
    char name[32] = "bench_ui_command_buttons";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

void ensureApplication() { static Buttons buttons; }

void BM_BothButtonsSavedAndRead(benchmark::State& state) {
    ensureApplication();
    VornCommandButton first, second;
    first.setGeometry(468, 6, 72, 35);
    second.setGeometry(544, 6, 72, 35);
    first.setType(0x0100001D, "save:");
    second.setType(0x050000CB, "doPrintReport:", "Quarterly figures");
    VornCommandButton firstAgain, secondAgain;
    for (auto _ : state) {
        const ByteBuffer one = writeCommandRecord(first.writeCommandRecord());
        const ByteBuffer two = writeCommandRecord(second.writeCommandRecord());
        firstAgain.readCommandRecord(readCommandRecord(one));
        secondAgain.readCommandRecord(readCommandRecord(two));
        benchmark::DoNotOptimize(one.data());
    }
    if (firstAgain.tag() != 0x0100001Du || secondAgain.command().sendArg() != std::optional<std::string>("Quarterly figures") ||
        firstAgain.geometry() != first.geometry())
        state.SkipWithError("the buttons did not come back as they were saved");
}
BENCHMARK(BM_BothButtonsSavedAndRead)->Unit(benchmark::kMicrosecond);

void BM_CommandDroppedOnAFullButton(benchmark::State& state) {
    ensureApplication();
    TestAlertResponder alerts(AlertDefaultReturn);
    VornCommandButton button;
    button.resize(72, 35);
    button.setType(0x0100001D, "save:");
    VornCommandCell saveAs("Save As");
    saveAs.setType(0x0000001E, "saveAs:");
    VornCommandCell save("Save");
    save.setType(0x0100001D, "save:");
    const std::unique_ptr<QMimeData> drops[2] = {saveAs.mimeData(), save.mimeData()};
    std::size_t n = 0;
    bool taken = true;
    for (auto _ : state) taken = button.performCommandDrop(*drops[n++ % 2]) && taken;
    const std::uint32_t expected = n % 2 == 1 ? 0x0000001Eu : 0x0100001Du;
    if (!taken || button.tag() != expected || button.icon().isNull()) state.SkipWithError("a drop was not taken");
    alerts.clear();
}
BENCHMARK(BM_CommandDroppedOnAFullButton)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
