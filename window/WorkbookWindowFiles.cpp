// Saving, reverting and opening a workbook from its window: the window's
// frame, its frozen panes and the sheet view's selection go into the
// records a save writes and come back from those a load reads.
#include "window/WorkbookWindow.h"

#include "document/RangeText.h"
#include "engine/Sheet.h"
#include "support/ScreenFit.h"
#include "support/VornCommandButton.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "workbook/WorkbookMgr.h"
#include "window/FileDialogFolder.h"
#include "window/SaveFileType.h"
#include "window/TextDelimiterPanel.h"

#include <QFileDialog>
#include <QLabel>

#include <cmath>

namespace vorn {

namespace {

constexpr int kLargestFrozenPane = 4000;

std::optional<std::string> fileDialogSavePanel(WorkbookWindow& window) {
    const QString type = QString::fromStdString(requiredSaveFileType());
    QFileDialog panel(&window, QStringLiteral("Save"), QString::fromStdString(fileDialogSavePath(window.mgr()).string()));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter(QStringLiteral("Vorn workbook (*.%1)").arg(type));
    panel.setDefaultSuffix(type);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = panel.selectedFiles().first();
    if (path.isEmpty()) return std::nullopt;
    return withRequiredFileType(path.toStdString(), type.toStdString());
}

WorkbookWindow::SavePanel& savePanel() {
    static WorkbookWindow::SavePanel panel = fileDialogSavePanel;
    return panel;
}

}  // namespace

void WorkbookWindow::setSavePanel(SavePanel panel) { savePanel() = panel ? std::move(panel) : fileDialogSavePanel; }

bool WorkbookWindow::save() {
    if (!mgr_->document().hasName) return saveAs();
    fillWindowRecords();
    return mgr_->save();
}

bool WorkbookWindow::saveAs() {
    const std::optional<std::string> path = savePanel()(*this);
    if (!path || path->empty()) return false;
    return saveAs(*path);
}

bool WorkbookWindow::saveAs(const std::string& path) {
    fillWindowRecords();
    return mgr_->saveAs(path);
}

bool WorkbookWindow::exportTabText() {
    Sheet* sheet = theSheet();
    if (!sheet || !view_) return false;
    const std::optional<DelimitedFileChoice> choice = runDelimitedTextPanel(DelimitedPanelKind::Export, this);
    if (!choice || choice->path.empty()) return false;
    CellAddress start, end;
    view_->getCurrentRange(start, end);
    return exportTabTextToFile(*sheet, start, end, choice->colDelim, choice->rowDelim, choice->path);
}

// The view lets go of the sheets only once the question is answered and the
// file read (workbookWillReload), so that it goes on painting meanwhile.
bool WorkbookWindow::revertToSaved() { return mgr_->revertToSaved(); }

WorkbookWindow* WorkbookWindow::openWorkbookFile(const std::string& path) {
    std::unique_ptr<WorkbookMgr> manager = WorkbookMgr::openWorkbookFile(path);
    if (!manager) return nullptr;
    auto* window = new WorkbookWindow(std::move(manager), true);
    window->applyWindowRecords();
    return window;
}

void WorkbookWindow::fillWindowRecords() {
    WorkbookWindowRecord& window = mgr_->windowRecord;
    const QRect frame = geometry();
    window.frame = WindowFrame{float(frame.x()), float(frame.y()), float(frame.width()), float(frame.height())};
    if (scroll_) scroll_->getSplitInfo(&window.hSplitBase, &window.hSplitSize, &window.vSplitBase, &window.vSplitSize);
    mgr_->commandRecords = {nib_.button1->writeCommandRecord(), nib_.button2->writeCommandRecord()};

    if (!view_) return;
    SheetViewRecord& record = mgr_->sheetViewRecord;
    record.address = view_->theCellAddress();
    record.upperLeft = view_->upperLeftCorner();
    record.lowerRight = view_->lowerRightCorner();
    record.home = view_->homeCell();
    record.visibleRect = view_->visibleRect();
}

void WorkbookWindow::applyWindowRecords() {
    const WorkbookWindowRecord& window = mgr_->windowRecord;
    const WindowFrame& frame = window.frame;
    // A frame that cannot be a window's (none saved, or damaged) keeps the
    // one the window was set up with.
    if (std::isfinite(frame.x) && std::isfinite(frame.y) && frame.width >= 1.0f && frame.height >= 1.0f &&
        frame.width < 100000.0f && frame.height < 100000.0f && std::fabs(frame.x) < 100000.0f &&
        std::fabs(frame.y) < 100000.0f)
        setGeometry(
            frameOnScreen(QRect(int(frame.x), int(frame.y), int(frame.width), int(frame.height)), minimumSize()));
    nib_.button1->readCommandRecord(mgr_->commandRecords[0]);
    nib_.button2->readCommandRecord(mgr_->commandRecords[1]);
    Sheet* sheet = theSheet();
    if (!view_ || !sheet) return;
    const std::int64_t rows = view_->totalRows();
    const std::int64_t columns = view_->totalColumns();
    const auto onSheet = [rows, columns](CellAddress cell) {
        return !cell.isNone() && rowOfAddress(cell) < rows && colOfAddress(cell) < columns;
    };
    // A frozen pane is at most a screenful; a base off the sheet or a larger
    // size is damage, and the window opens without that split rather than
    // with a pane (and a smallest window size) of any size the file says.
    const auto splitFits = [&onSheet](CellAddress base, int size) {
        return onSheet(base) && size > 0 && size <= kLargestFrozenPane;
    };
    if (scroll_) {
        if (splitFits(window.hSplitBase, window.hSplitSize)) scroll_->setHSplit(window.hSplitBase, window.hSplitSize);
        if (splitFits(window.vSplitBase, window.vSplitSize)) scroll_->setVSplit(window.vSplitBase, window.vSplitSize);
        updateSmallestSize();
    }

    const SheetViewRecord& record = mgr_->sheetViewRecord;
    if (!onSheet(record.address)) return;
    if (onSheet(record.upperLeft) && onSheet(record.lowerRight))
        view_->setRange(record.upperLeft, record.lowerRight, record.address, 0);
    else
        view_->setCellAd(record.address);
    if (onSheet(record.home)) view_->setHome(record.home);
    view_->scrollPoint(VPoint{record.visibleRect.x, record.visibleRect.y});
    updateAddressField();
}

}  // namespace vorn
