// Opening the Query, Extract and Scenario Inspectors, the query details
// window and the model browser; reloading the Query Inspector's list of
// 1,000 queries; one row exchange of the row-dragging table with its
// repaint. Each run checks what it made, so a fast wrong answer stops
// with an error.

#include "datatools/AQuery.h"
#include "datatools/DataTools.h"
#include "datatools/WorkbookQuerys.h"
#include "datatools/ui/DataToolInspectors.h"
#include "datatools/ui/ExtractInspector.h"
#include "datatools/ui/ModelBrowser.h"
#include "datatools/ui/RangePicking.h"
#include "datatools/ui/QueryDetails.h"
#include "datatools/ui/QueryInspector.h"
#include "datatools/ui/RowDragTableView.h"
#include "datatools/ui/ScenarioInspector.h"
#include "panels/InspectorController.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace vorn {

namespace {

// A lazily built static fixture holds the QApplication and one workbook, and the benchmarks call
// tools() before they make a widget, since Qt needs the application first. The three inspector
// benchmarks run through openInspector, which destroys the panels and opens one by command on each
// pass, so a pass measures construction and not the raising of a window already there. The loops
// compare the result with the expected state inside the timed region and leave on the first
// mismatch. Panels are shared state, so a benchmark that opens one destroys it after its loop.
struct Tools {
    Tools() {
        // Must come before the QApplication, whose constructor picks the platform plugin. The
        // offscreen one needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        installDatatools();
        book = WorkbookMgr::initNew("Book");
    }
    // The workbook goes while the application still stands. Keep book declared after app too, as
    // members are destroyed in reverse order.
    ~Tools() { book.reset(); }

    // QApplication keeps references to argc and argv, so they are members declared ahead of app
    // and outlive it.
    int argc = 1;
    char name[24] = "bench_ui_datatools";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<WorkbookMgr> book;
};

Tools& tools() {
    static Tools t;
    return t;
}

// Read at the time of the check from the fixture's sheet, so the range fields are compared with
// the current range and not with a fixed text.
QString expectedRange() { return QString::fromStdString(currentRangeText(tools().book->theSheet())); }

void openInspector(benchmark::State& state, const char* command, const std::function<bool()>& check) {
    Tools& t = tools();
    for (auto _ : state) {
        // Inside the timed loop, so from the second pass on a pass also pays for taking down the
        // panel before it.
        destroyDataToolPanels();
        performDataToolInspectorCommand(command, t.book.get());
        if (!check()) {
            state.SkipWithError("the inspector did not open on the workbook");
            break;
        }
    }
    // Reached after a break as well, so a failed check leaves no panel behind for the next
    // benchmark.
    destroyDataToolPanels();
    InspectorController::destroyShared();
}

void BM_OpenQueryInspector(benchmark::State& state) {
    openInspector(state, "queryInspector:", [] { return QueryInspector::existing()->mgr() == tools().book.get(); });
}
BENCHMARK(BM_OpenQueryInspector)->Unit(benchmark::kMillisecond);

void BM_OpenExtractInspector(benchmark::State& state) {
    openInspector(state, "extractInspector:",
                  [] { return ExtractInspector::existing()->nib().destRange->text() == expectedRange(); });
}
BENCHMARK(BM_OpenExtractInspector)->Unit(benchmark::kMillisecond);

void BM_OpenScenarioInspector(benchmark::State& state) {
    openInspector(state, "scenarioInspector:",
                  [] { return ScenarioInspector::existing()->nib().input2->text() == expectedRange(); });
}
BENCHMARK(BM_OpenScenarioInspector)->Unit(benchmark::kMillisecond);

void BM_OpenQueryDetails(benchmark::State& state) {
    tools();
    AQuery query;
    query.init();
    query.setName("q");
    query.type = AQuery::kRawSQLQuery;
    for (auto _ : state) {
        // A new window object for each pass, destroyed at the end of the pass within the timing.
        QueryDetails details;
        details.changeCurrentQueryTo(&query);
        details.showDetailsWindow();
        // Sections 0, 3 and 4 belong to the kRawSQLQuery type set above; another type needs
        // another list here.
        if (details.shownButtons() != std::vector<int>{0, 3, 4}) {
            state.SkipWithError("the details window shows the wrong sections");
            break;
        }
        // Lets go of the query before the window is destroyed. A break skips this, but query is
        // declared outside the loop and outlives details either way.
        details.changeCurrentQueryTo(nullptr);
    }
    query.free();
}
BENCHMARK(BM_OpenQueryDetails)->Unit(benchmark::kMillisecond);

void BM_OpenModelBrowser(benchmark::State& state) {
    tools();
    QTemporaryDir dir;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before a browser looks in the folder. It is the only model there, hence the count of 1
    // below.
    std::ofstream(dir.filePath(QStringLiteral("Shop.eomodel")).toStdString()) << "{}";
    ModelBrowser::setModelFolders({dir.path().toStdString()});
    for (auto _ : state) {
        ModelBrowser::destroyShared();
        ModelBrowser& browser = ModelBrowser::shared();
        browser.showModelBrowserWindow();
        if (browser.column(0)->count() != 1) {
            state.SkipWithError("the browser lists the wrong models");
            break;
        }
    }
    ModelBrowser::destroyShared();
    // The temporary folder is deleted on return, so the browser's folder list must not go on
    // naming it.
    ModelBrowser::setModelFolders({});
}
BENCHMARK(BM_OpenModelBrowser)->Unit(benchmark::kMillisecond);

void BM_ReloadThousandQueries(benchmark::State& state) {
    Tools& t = tools();
    // A workbook of its own keeps the 1,000 queries out of the shared one that the other
    // benchmarks open.
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("Queries");
    for (int i = 0; i < 1000; ++i) {
        AQuery q;
        q.init();
        q.setName("Query" + std::to_string(i));
        addQuery(book->document(), &q);
        q.free();
    }
    // Clears panels left from before, so that the command below opens the inspector on this
    // workbook. Opening it once here keeps that cost out of the loop, which times reloadList and
    // the count.
    destroyDataToolPanels();
    performDataToolInspectorCommand("queryInspector:", book.get());
    QueryInspector& panel = QueryInspector::queryInspector();
    for (auto _ : state) {
        panel.reloadList();
        if (panel.nib().queryList->count() != 1000) {
            state.SkipWithError("the list does not hold the 1,000 queries");
            break;
        }
    }
    // The local workbook is destroyed on return, so the panel that shows it has to go first.
    destroyDataToolPanels();
    InspectorController::destroyShared();
    (void)t;
}
BENCHMARK(BM_ReloadThousandQueries)->Unit(benchmark::kMillisecond);

void BM_RowExchangeRepaint(benchmark::State& state) {
    tools();
    QStandardItemModel model(50, 3);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 3; ++c) model.setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    RowDragTableView view;
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bool swapped = false;
    for (auto _ : state) {
        // The same two rows change places on each pass, so the order alternates: after pass 1 row
        // 0 holds "r3c2" in its last column, after pass 2 "r0c2" again. The swapped flag follows
        // this, and a pass that exchanged nothing fails the check.
        view.exchangeRows(0, 3);
        swapped = !swapped;
        // Draws at once into the image, so the repaint falls inside the timing without waiting for
        // the event loop.
        view.viewport()->render(&image);
        if (model.item(0, 2)->text() != (swapped ? QStringLiteral("r3c2") : QStringLiteral("r0c2"))) {
            state.SkipWithError("the rows were not exchanged");
            break;
        }
    }
}
BENCHMARK(BM_RowExchangeRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
