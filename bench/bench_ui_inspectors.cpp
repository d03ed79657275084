// Opening the Find panel, the Label and Sheet Inspectors, the Preferences
// panel and the Formula Builder (its first opening reads both string
// tables); switching the builder's category; the Label Inspector listing
// 10,000 labels. Each run checks what it made, so a fast wrong answer stops
// with an error.

#include "app/Prefs.h"
#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "panels/Find.h"
#include "panels/FormulaBuilderNames.h"
#include "panels/GlobalPanel.h"
#include "panels/InspectorController.h"
#include "panels/LabelPanel.h"
#include "panels/PasteFormula.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/VornDefaults.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

// The benchmarks share one QApplication and one workbook, made on the first call of inspectors().
// A first-open benchmark removes its panel at the start of a pass, opens it, lets processEvents
// deliver the pending show and layout events, and then compares a visible setting with the
// expected one. The category and label benchmarks instead prepare a panel once and time only the
// work done on it. What they add to shared state is taken away after the loop, because the library
// may call a benchmark function several times while it settles the iteration count.
struct Inspectors {
    Inspectors() {
        // Read by the QApplication constructor, so it has to be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        // Registered before the workbook and panels are made, so settings read from then on find
        // their defaults.
        registerVornDefaults();
        book = WorkbookMgr::initNew("Bench");
    }

    // QApplication refers to argc and argv for its whole life, so they live beside it and not on
    // the constructor's stack.
    int argc = 1;
    char name[24] = "bench_ui_inspectors";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<WorkbookMgr> book;
};

// Kept to the end of the program: Qt's input devices, first made while the
// panels show, are gone before a static application could be destroyed.
Inspectors& inspectors() {
    static Inspectors* i = new Inspectors();
    return *i;
}

void BM_FindPanelFirstOpen(benchmark::State& state) {
    inspectors();
    for (auto _ : state) {
        // Without this the second pass would only raise the panel made by the first. The removal
        // is timed along with the opening.
        Find::destroyShared();
        Find& panel = Find::openFind();
        QApplication::processEvents();
        // Visibility alone would not show that the settings were loaded, so the search scope is
        // compared too.
        if (!panel.isVisible() || panel.getSearchInfoScope().value != 1) {
            state.SkipWithError("the Find panel did not open with its settings");
            break;
        }
    }
    Find::destroyShared();
}
BENCHMARK(BM_FindPanelFirstOpen)->Unit(benchmark::kMillisecond);

void BM_LabelInspectorFirstOpen(benchmark::State& state) {
    Inspectors& i = inspectors();
    for (auto _ : state) {
        LabelPanel::destroyShared();
        LabelPanel::openPanel();
        // The panel is opened first and then given its sheet, so the time covers both steps. The
        // address field is filled from the sheet, and text in it shows that the second step
        // worked.
        LabelPanel& panel = LabelPanel::setSheetAndMgr(i.book->theSheet(), i.book.get());
        QApplication::processEvents();
        if (!panel.isVisible() || panel.addressField()->text().isEmpty()) {
            state.SkipWithError("the Label Inspector did not open on the sheet");
            break;
        }
    }
    LabelPanel::destroyShared();
    // The loop destroys just the panel; the shared controller is taken down here, outside the
    // timing, so the next benchmark does not inherit it.
    InspectorController::destroyShared();
}
BENCHMARK(BM_LabelInspectorFirstOpen)->Unit(benchmark::kMillisecond);

void BM_SheetInspectorFirstOpen(benchmark::State& state) {
    Inspectors& i = inspectors();
    for (auto _ : state) {
        GlobalPanel::destroyShared();
        GlobalPanel::showShared();
        // Follows showShared, so the row count reaches a panel that is already up. The check
        // compares the field with the sheet's own format and not a constant, and so holds if the
        // default size changes.
        GlobalPanel::setSheetAndMgr(i.book->theSheet(), i.book.get());
        GlobalPanel& panel = *GlobalPanel::existing();
        QApplication::processEvents();
        if (!panel.isVisible() ||
            panel.numRowsField()->text() != QString::number(i.book->theSheet()->getGlobalFormat()->numRows)) {
            state.SkipWithError("the Sheet Inspector did not load the sheet");
            break;
        }
    }
    GlobalPanel::destroyShared();
    InspectorController::destroyShared();
}
BENCHMARK(BM_SheetInspectorFirstOpen)->Unit(benchmark::kMillisecond);

void BM_PrefsFirstOpen(benchmark::State& state) {
    inspectors();
    for (auto _ : state) {
        // A local object, so each pass builds the panel anew and destroys it at the end without a
        // destroyShared call.
        Prefs prefs(UserDefaults::standard(), {});
        prefs.openPanel();
        QApplication::processEvents();
        // Expects the unit from the standard defaults; a different stored or registered unit makes
        // this benchmark report an error.
        if (!prefs.isVisible() || prefs.units()->currentText() != QStringLiteral("Centimeters")) {
            state.SkipWithError("the Preferences panel did not show the settings");
            break;
        }
        // Closes the panel before prefs goes out of scope, without accepting its values.
        prefs.cancel();
    }
}
BENCHMARK(BM_PrefsFirstOpen)->Unit(benchmark::kMillisecond);

void BM_FormulaBuilderFirstOpen(benchmark::State& state) {
    inspectors();
    for (auto _ : state) {
        PasteFormula::destroyShared();
        PasteFormula& panel = PasteFormula::openPanel();
        QApplication::processEvents();
        // The first "@Math" name shows its arguments from the name table.
        if (!panel.isVisible() || panel.list()->count() == 0 ||
            !panel.list()->item(0)->text().endsWith(QLatin1Char(')'))) {
            state.SkipWithError("the Formula Builder did not list the names with their texts");
            break;
        }
    }
    PasteFormula::destroyShared();
}
BENCHMARK(BM_FormulaBuilderFirstOpen)->Unit(benchmark::kMillisecond);

void BM_FormulaBuilderCategorySwitch(benchmark::State& state) {
    inspectors();
    // Opened once outside the loop, so a pass costs a category change and not the making of the
    // panel.
    PasteFormula& panel = PasteFormula::openPanel();
    int row = 0;
    for (auto _ : state) {
        // The row starts at 0 and is flipped before use, so the first pass selects 4, the next 0.
        // Selecting the row already current would change nothing and time an empty step.
        row = row == 0 ? 4 : 0;  // "@Special" and "@Math" in turn
        panel.functionTypes()->setCurrentRow(row);
        // List rows and name categories are numbered differently: row 0 goes with category 1 and
        // row 4 with category 9. This lookup is part of the measured time.
        const int expected = static_cast<int>(formulaBuilderNames(row == 0 ? 1 : 9).size());
        if (panel.list()->count() != expected) {
            state.SkipWithError("the category did not list its names");
            break;
        }
    }
    PasteFormula::destroyShared();
}
BENCHMARK(BM_FormulaBuilderCategorySwitch)->Unit(benchmark::kMicrosecond);

void BM_LabelInspectorListsTenThousandLabels(benchmark::State& state) {
    Inspectors& i = inspectors();
    WorkbookMgr& book = *i.book;
    const std::uint16_t key = book.theSheet()->sheetKey;
    // The names are all different, but the ranges repeat every 100 labels: label250 covers the
    // first two columns at row index 50, as do label50 and label150. The list is therefore long
    // while the sheet area stays small.
    for (int n = 0; n < 10000; ++n)
        book.addLabel("label" + std::to_string(n), makeAddress(n % 100, 0), makeAddress(n % 100, 1), key, 0);
    LabelPanel& panel = LabelPanel::setSheetAndMgr(book.theSheet(), &book);
    for (auto _ : state) {
        // The timed work: the whole list is filled again on each pass, and the count and first
        // item show that it was neither cut short nor doubled.
        panel.reload();
        if (panel.scroller()->count() != 10000 || panel.scroller()->item(0)->text() != QStringLiteral("label0")) {
            state.SkipWithError("the Label Inspector did not list every label");
            break;
        }
    }
    // The panel goes before the labels it lists are deleted.
    LabelPanel::destroyShared();
    // The workbook is shared, so without this a later call or benchmark would start with these
    // labels still in it.
    book.getLabels().deleteAllLabels();
}
BENCHMARK(BM_LabelInspectorListsTenThousandLabels)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
