/*
 * Takes a sheet or report from a view through a print or preview dialog to paper, file or screen.
 * The entry points get the workbook and sheet from the view and return false without them, settle
 * which cells to use, and build a PrintJob. Prints go through runJob, which chooses between
 * printer and file by the printer's output file name; the preview paints the job itself.
 * printSheetView sets up a new printer for each call, while named-report and macro prints take
 * theirs from printerOnce.
 */
#include "reports/ui/ReportPrinting.h"

#include "engine/AddressMoves.h"
#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/render/PrintJob.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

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

// What a view's named-report and macro prints keep between them: whether
// the dialog has been shown, and the printer it set up.
class ViewPrintState : public QObject {
public:
    // Set once a dialog has been accepted, and lowered by clearPrint. While it is true,
    // printerOnce returns the printer without asking.
    bool hasDonePrint = false;
    QPrinter printer{QPrinter::HighResolution};
};

ViewPrintState& printStateOf(SheetView& view) {
    auto* state = view.findChild<ViewPrintState*>(QString(), Qt::FindDirectChildrenOnly);
    if (!state) {
        state = new ViewPrintState;
        // As a child object of the view, the state is deleted together with it, so nothing else
        // needs to free it.
        state->setParent(&view);
    }
    return *state;
}

// The selection when it spans cells, else what the window shows.
void printRange(SheetView& view, Sheet& sheet, CellAddress& ul, CellAddress& lr) {
    ul = view.upperLeftCorner();
    lr = view.lowerRightCorner();
    // A single cell, such as B2 to B2, does not count as a selection, and neither does a missing
    // corner. Both fall through to the visible part.
    if (!ul.isNone() && !lr.isNone() && ul != lr) return;
    const VRect visible = view.visibleRect();
    ul = sheet.pointToAddress(VPoint{visible.x, visible.y});
    lr = sheet.pointToAddress(VPoint{visible.maxX(), visible.maxY()});
    sortRange(ul, lr);
}

bool endsWith(const QString& name, const char* suffix) { return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive); }

// The File Format tab: what a print to a file writes.
QWidget* makeFileFormatTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    // QPrintDialog labels an option tab with the widget's window title.
    tab->setWindowTitle(QStringLiteral("File Format"));
    auto* format = new QComboBox(tab);
    format->setObjectName(QStringLiteral("PrintFileFormat"));
    // The items go in before the signal below is connected: adding the first moves the current
    // index from -1 to 0, which would otherwise count as a pick. The item data is the extension
    // that fileForFormat appends.
    format->addItem(QStringLiteral("PDF"), QStringLiteral(".pdf"));
    format->addItem(QStringLiteral("PostScript"), QStringLiteral(".ps"));
    // Until the user picks a format, the name typed in the dialog decides.
    QObject::connect(format, &QComboBox::currentIndexChanged, format, [format] { format->setProperty("picked", true); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Print to File writes:"), tab));
    layout->addWidget(format);
    layout->addStretch(1);
    return tab;
}

// The file name a print to a file writes: the dialog's, with the extension
// of the format picked in its File Format tab (".ps" writes PostScript).
QString fileForFormat(const QString& name, const QPrintDialog& dialog) {
    const auto* format = dialog.findChild<QComboBox*>(QStringLiteral("PrintFileFormat"));
    // An empty name must stay empty, because runJob takes it to mean the printer. Without a pick
    // the typed name stands, even though the box shows PDF.
    if (name.isEmpty() || !format || !format->property("picked").toBool()) return name;
    const QString wanted = format->currentData().toString();
    if (endsWith(name, wanted.toLatin1().constData())) return name;
    // A known extension is replaced and another one is kept: with PostScript picked, "out.pdf"
    // becomes "out.ps" and "out.txt" becomes "out.txt.ps". A name such as "OUT.PS" has already
    // returned above, since case is ignored.
    QString stem = name;
    if (endsWith(stem, ".pdf")) stem.chop(4);
    else if (endsWith(stem, ".ps")) stem.chop(3);
    return stem + wanted;
}

int runPrintDialog(QPrintDialog& dialog) { return printRunner() ? printRunner()(dialog) : dialog.exec(); }

// A print to a file bypasses the printer apart from its file name: writePrintJob gets the job and
// the path. False means that the file could not be written and the user has been told; a job sent
// to the printer counts as printed.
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

// The printer of a named-report or macro print: the one the dialog set up
// the first time the view printed so; null when that dialog was cancelled,
// which leaves the next print to ask again.
QPrinter* printerOnce(SheetView& view, WorkbookMgr& mgr, QWidget* parent) {
    ViewPrintState& state = printStateOf(view);
    if (state.hasDonePrint) return &state.printer;
    state.printer.setDocName(QString::fromStdString(mgr.name()));
    // The dialog works on the kept printer itself, so what the user sets there also holds for
    // later prints.
    QPrintDialog dialog(&state.printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOptionTabs({makeFileFormatTab(&dialog)});
    if (runPrintDialog(dialog) != QDialog::Accepted) return nullptr;
    // The corrected name is stored in the printer, so later prints of this kind write to the same
    // file until the dialog is shown again.
    state.printer.setOutputFileName(fileForFormat(state.printer.outputFileName(), dialog));
    state.hasDonePrint = true;
    return &state.printer;
}

}  // namespace

// The rows carry their value in the user role, apart from the text shown. A report that is itself
// named "(Sheet)" has the value "/(Sheet)" and so is not mistaken for the sheet's "/".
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
    // The sheet is preselected, so accepting the dialog untouched prints the sheet and not a
    // report.
    chooser->setCurrentRow(0);
    return chooser;
}

// With no current row the answer is "/", the sheet, so the result is never empty.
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
    WorkbookMgr* mgr = view.theMgr();
    Sheet* sheet = view.sheet();
    if (!mgr || !sheet) return false;
    CellAddress ul;
    CellAddress lr;
    // The cells are settled before the dialog opens, so the job covers what was selected or
    // visible when the command was given.
    printRange(view, *sheet, ul, lr);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(mgr->name()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // The chooser is a child of the dialog and is read after the dialog has closed but while it
    // still exists.
    QListWidget* chooser = makeReportChooser(*mgr, &dialog);
    QObject::connect(chooser, &QListWidget::itemDoubleClicked, &dialog, [&dialog] { dialog.accept(); });
    dialog.setOptionTabs({chooser, makeFileFormatTab(&dialog)});
    if (runPrintDialog(dialog) != QDialog::Accepted) return false;
    // This must come before runJob, which picks the destination from the printer's file name.
    printer.setOutputFileName(fileForFormat(printer.outputFileName(), dialog));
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
    // Built once, ahead of the dialog, which may ask for the pages several times. The lambda below
    // holds a reference to it, so the job has to outlive the dialog.
    const PrintJob job = reportPrintJob(*mgr, *sheet, reportName, ul, lr, {}, {});
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* target) { printJobTo(job, *target); });
    const int answer = previewRunner() ? previewRunner()(dialog) : dialog.exec();
    // Tells whether the dialog was accepted, not whether anything reached a printer.
    return answer == QDialog::Accepted;
}

bool printReportNamed(SheetView& view, const std::string& reportName, QWidget* parent) {
    WorkbookMgr* mgr = view.theMgr();
    Sheet* sheet = view.sheet();
    // An empty report name is refused here, before any dialog, whereas previewReport lets it
    // through.
    if (!mgr || !sheet || reportName.empty()) return false;
    CellAddress ul;
    CellAddress lr;
    printRange(view, *sheet, ul, lr);
    QPrinter* printer = printerOnce(view, *mgr, parent);
    // A null printer means that the dialog was cancelled; the job is then not even built. The
    // empty titles leave out the frozen panes.
    return printer && runJob(reportPrintJob(*mgr, *sheet, reportName, ul, lr, {}, {}), *printer);
}

bool printRangeForMacro(SheetView& view, CellAddress first, CellAddress last, PrintTitle frozenTop,
                        PrintTitle frozenSide, QWidget* parent) {
    WorkbookMgr* mgr = view.theMgr();
    Sheet* sheet = view.sheet();
    if (!mgr || !sheet) return false;
    // If either end is missing, both are replaced, so a lone valid address is not kept. The
    // parameters are copies, and the caller's addresses do not change.
    if (first.isNone() || last.isNone()) printRange(view, *sheet, first, last);
    QPrinter* printer = printerOnce(view, *mgr, parent);
    return printer && runJob(sheetPrintJob(*mgr, *sheet, first, last, frozenTop, frozenSide), *printer);
}

// Lowers the flag but keeps the printer, so the next dialog opens on the settings chosen before.
void clearPrint(SheetView& view) { printStateOf(view).hasDonePrint = false; }

}  // namespace vorn
