#include "reports/ui/ReportPrinting.h"

#include "engine/AddressMoves.h"
#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/render/PrintJob.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vorn {

namespace {

PrintDialogRunner& printRunner() {
    static PrintDialogRunner runner;
    return runner;
}

PreviewDialogRunner& previewRunner() {
    static PreviewDialogRunner runner;
    return runner;
}

// The selection when it spans cells, else what the window shows.
void printRange(SheetView& view, Sheet& sheet, CellAddress& ul, CellAddress& lr) {
    ul = view.upperLeftCorner();
    lr = view.lowerRightCorner();
    if (!ul.isNone() && !lr.isNone() && ul != lr) return;
    const VRect visible = view.visibleRect();
    ul = sheet.pointToAddress(VPoint{visible.x, visible.y});
    lr = sheet.pointToAddress(VPoint{visible.maxX(), visible.maxY()});
    sortRange(ul, lr);
}

bool runJob(const PrintJob& job, QPrinter& printer) {
    const std::string path = printer.outputFileName().toStdString();
    if (path.empty()) {
        printJobTo(job, printer);
        return true;
    }
    std::string error;
    if (writePrintJob(job, path, &error)) return true;
    // The file is saved as a workbook is, and fails as one does.
    runAlert("File IO Error:", error, "OK");
    return false;
}

}  // namespace

QListWidget* makeReportChooser(WorkbookMgr& mgr, QWidget* parent) {
    auto* chooser = new QListWidget(parent);
    chooser->setWindowTitle(QStringLiteral("Reports"));
    chooser->setObjectName(QStringLiteral("ReportChooser"));
    auto* sheetItem = new QListWidgetItem(QStringLiteral("(Sheet)"), chooser);
    sheetItem->setData(Qt::UserRole, QStringLiteral("/"));
    for (int i = 0; i < numReports(mgr.document()); ++i) {
        const QString name = QString::fromStdString(getReportNumber(mgr.document(), i));
        auto* item = new QListWidgetItem(name, chooser);
        item->setData(Qt::UserRole, QStringLiteral("/") + name);
    }
    chooser->setCurrentRow(0);
    return chooser;
}

std::string chosenReport(const QListWidget& chooser) {
    const QListWidgetItem* item = chooser.currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string("/");
}

PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner) {
    PrintDialogRunner old = std::move(printRunner());
    printRunner() = std::move(runner);
    return old;
}

PreviewDialogRunner setPreviewDialogRunner(PreviewDialogRunner runner) {
    PreviewDialogRunner old = std::move(previewRunner());
    previewRunner() = std::move(runner);
    return old;
}

bool printSheetView(SheetView& view, PrintTitle frozenTop, PrintTitle frozenSide, QWidget* parent) {
    return printSheetViewWith(view, std::string(), CellAddress::none(), CellAddress::none(), frozenTop, frozenSide,
                              parent);
}

bool printSheetViewWith(SheetView& view, const std::string& report, CellAddress ul, CellAddress lr,
                        PrintTitle frozenTop, PrintTitle frozenSide, QWidget* parent) {
    WorkbookMgr* mgr = view.theMgr();
    Sheet* sheet = view.sheet();
    if (!mgr || !sheet) return false;
    if (ul.isNone() || lr.isNone()) printRange(view, *sheet, ul, lr);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(mgr->name()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    QListWidget* chooser = makeReportChooser(*mgr, &dialog);
    QObject::connect(chooser, &QListWidget::itemDoubleClicked, &dialog, [&dialog] { dialog.accept(); });
    for (int i = 0; !report.empty() && i < chooser->count(); ++i)
        if (chooser->item(i)->data(Qt::UserRole).toString() == QStringLiteral("/") + QString::fromStdString(report))
            chooser->setCurrentRow(i);
    dialog.setOptionTabs({chooser});
    const int answer = printRunner() ? printRunner()(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return false;
    const PrintJob job = reportPrintJob(*mgr, *sheet, chosenReport(*chooser), ul, lr, frozenTop, frozenSide);
    return runJob(job, printer);
}

bool previewReport(SheetView& view, const std::string& reportName, QWidget* parent) {
    WorkbookMgr* mgr = view.theMgr();
    Sheet* sheet = view.sheet();
    if (!mgr || !sheet) return false;
    CellAddress ul;
    CellAddress lr;
    printRange(view, *sheet, ul, lr);
    const PrintJob job = reportPrintJob(*mgr, *sheet, reportName, ul, lr, {}, {});
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* target) { printJobTo(job, *target); });
    const int answer = previewRunner() ? previewRunner()(dialog) : dialog.exec();
    return answer == QDialog::Accepted;
}

bool printReportNamed(SheetView& view, const std::string& reportName, QWidget* parent) {
    WorkbookMgr* mgr = view.theMgr();
    Sheet* sheet = view.sheet();
    if (!mgr || !sheet || reportName.empty()) return false;
    CellAddress ul;
    CellAddress lr;
    printRange(view, *sheet, ul, lr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(mgr->name()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    const int answer = printRunner() ? printRunner()(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return false;
    return runJob(reportPrintJob(*mgr, *sheet, reportName, ul, lr, {}, {}), printer);
}

}  // namespace vorn
