/*
 * Carries one report between the workbook's table and the details window, and edits its print
 * ranges. blastOn spreads a report over the controls, the page, curInfo_ and rangeList_; suckOff
 * gathers a report from the same places, and savePrompt and change pass it to addReport or
 * updateReport, with newReport_ deciding which. The range methods index rangeList_ by the
 * browser's row, so model and list must keep the same order and length. reloadRanges restores that
 * after ranges are added, removed or replaced.
 */
#include "reports/ui/Report.h"

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/TbPaperView.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>

namespace vorn {

void Report::blastOn(const ReportFormat& report) {
    name_->setText(QString::fromStdString(report.name));
    // Kept apart from the name field, which the user may retype, so that savePrompt can still find
    // the table's entry under its old name.
    loadedName_ = report.name;
    rangeList_ = report.ranges;
    showGrid_->setChecked(report.showGrid != 0);
    ignorePage_->setChecked(report.ignorePage != 0);
    showTitles_->setChecked(report.showTitles != 0);
    printAcross_->setChecked(report.printAcross != 0);
    thePage_->cleanSelf();
    curInfo_ = report.getPrintInfo();
    // The page shows the report's own paper, so that its margins are not
    // clamped to another paper and saved so.
    thePage_->figureScale(curInfo_.paperWidth, curInfo_.paperHeight, thePage_->layout().scale);
    for (int i = 0; i < report.tagCount(); ++i) thePage_->addTag(report.tagAtIndex(i));
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    // getMargins fills the four floats through references. They are handed on once the page has
    // its paper, since the page clamps margin lines to the paper it has.
    report.getMargins(left, right, top, bottom);
    thePage_->setMargins(left, right, top, bottom);
    thePage_->update();
    reloadRanges();
}

// Callers pass a fresh ReportFormat, so what is not set here keeps its default. The page writes
// after setPrintInfo; where both set a value, the page's stands.
void Report::suckOff(ReportFormat& report) {
    report.setName(name_->text().toStdString());
    report.ranges = rangeList_;
    report.showGrid = showGrid_->isChecked() ? 1 : 0;
    report.ignorePage = ignorePage_->isChecked() ? 1 : 0;
    report.showTitles = showTitles_->isChecked() ? 1 : 0;
    report.printAcross = printAcross_->isChecked() ? 1 : 0;
    report.setPrintInfo(curInfo_);
    thePage_->suckOff(report);
}

// Stops the caller only when the name is empty. Discard returns true with nothing written, so the
// caller goes on and the edit is dropped.
bool Report::savePrompt() {
    if (!editingReport_ || !theMgr_) return true;
    const std::string name = name_->text().toStdString();
    if (name.empty()) {
        runAlert("", "Current report format must have a name", "");
        return false;
    }
    if (runAlert("", "Save changes to report " + name + "?", "Save", "Discard") != AlertDefaultReturn) return true;
    ReportFormat report;
    suckOff(report);
    if (newReport_) {
        addReport(*theMgr_, report);
        // From here on the report is in the table, so another save must update it; a second
        // addReport would enter it twice.
        newReport_ = false;
    } else {
        // A renamed report replaces the one it was loaded as.
        updateReport(*theMgr_, loadedName_.empty() ? name : loadedName_, report);
    }
    // After "A" is saved as "B" the table knows it as "B", and the next save has to replace that
    // entry.
    loadedName_ = name;
    return true;
}

// Saves without asking, then refills the report list and goes back from the details window to the
// Report window. An empty name stops it before anything is written or hidden.
void Report::change() {
    if (!theMgr_) return;
    const std::optional<std::string> oldName = selectedName();
    const std::string name = name_->text().toStdString();
    if (name.empty()) {
        runAlert("", "Report format must have a name", "");
        return;
    }
    if (newReport_) {
        ReportFormat report;
        suckOff(report);
        addReport(*theMgr_, report);
        newReport_ = false;
    } else if (oldName) {
        ReportFormat report;
        suckOff(report);
        // The old name finds the entry and the report brings the new one: with "A" as oldName and
        // "B" typed, the entry "A" is replaced by a report named "B".
        updateReport(*theMgr_, *oldName, report);
    }
    loadedName_ = name;
    // Signals are held back while the list is emptied and refilled, so that no slot acts on a
    // half-filled list. They are on again before the saved report is selected.
    scroller_->blockSignals(true);
    scroller_->clear();
    for (int i = 0; i < numReports(theMgr_->document()); ++i)
        scroller_->addItem(QString::fromStdString(getReportNumber(theMgr_->document(), i)));
    scroller_->blockSignals(false);
    selectReportNamed(name);
    updateButtons();
    // With the flag down, savePrompt and detailsShouldClose return true at once and do not save
    // the same edit again.
    editingReport_ = false;
    detailsWindow_->hide();
    window_->show();
    window_->raise();
}

bool Report::detailsShouldClose() {
    if (!editingReport_) return true;
    // An edit without a name stays open after its alert, so nothing is lost.
    if (name_->text().isEmpty()) {
        runAlert("", "Report format must have a name", "");
        return false;
    }
    change();
    // change() shows the Report window when it runs through. If that window is still hidden or
    // gone here, the panel has no window left to return to.
    if (!window_ || !window_->isVisible()) forget();
    return true;
}

// Clearing the model also loses the browser's current row, so a caller that needs a selection must
// set it again afterwards. The new cells start read-only; newRange and selectRange unlock the one
// in use. The model owns the cells.
void Report::reloadRanges() {
    rangeModel_->clear();
    for (const RangeObject& range : rangeList_) {
        auto* cell = new RyBrowserCell(QString::fromStdString(range.name()));
        cell->setEditable(false);
        rangeModel_->appendRow(cell);
    }
    // The page shows the ranges as they print.
    thePage_->update();
}

// Gives an index that is valid in rangeList_, or -1. With three ranges, rows 0 to 2 pass and row 3
// gives -1, so callers need only test the sign.
int Report::selectedRangeRow() const {
    const QModelIndex current = rangeBrowser_->currentIndex();
    if (!current.isValid() || current.row() >= static_cast<int>(rangeList_.size())) return -1;
    return current.row();
}

void Report::newRange() {
    Sheet* sheet = theSheet();
    if (!theMgr_ || !sheet) return;
    CellAddress first;
    CellAddress second;
    theMgr_->getCurrentRange(first, second);
    // Without a current range in the workbook there is nothing to add, and the list stays as it
    // was.
    if (first.isNone() || second.isNone()) return;
    std::string range;
    rangeToStr(first, second, range);
    RangeObject object;
    // The sheet name goes in quotes before "::", so a sheet called Budget gives "Budget"::
    // followed by the range's text. A sheet without a name gives empty quotes.
    object.setName("\"" + sheet->name.value_or("") + "\"::" + range);
    object.setSizing(0);
    sizing_->setCurrentIndex(0);
    rangeList_.push_back(object);
    reloadRanges();
    const QModelIndex last = rangeModel_->index(static_cast<int>(rangeList_.size()) - 1, 0);
    rangeBrowser_->setCurrentIndex(last);
    // The cell is looked up after reloadRanges, which replaced all the earlier ones. It reports
    // its edits to this panel, where cellDidEdit copies the text into rangeList_.
    if (RyBrowserCell* cell = RyBrowserCellDelegate::cellAt(last)) {
        cell->setEditable(true);
        cell->setWillAlert(this);
        if (rangeBrowser_->isVisible()) rangeBrowser_->edit(last);
    }
    sizing_->setEnabled(true);
}

void Report::removeRange() {
    const int row = selectedRangeRow();
    if (row < 0) return;
    // Later ranges move up one row: removing row 1 of three makes the old row 2 the new row 1. The
    // model is rebuilt at once to match.
    rangeList_.erase(rangeList_.begin() + row);
    reloadRanges();
}

void Report::selectRange() {
    const int row = selectedRangeRow();
    sizing_->setEnabled(true);
    if (row >= 0) sizing_->setCurrentIndex(rangeList_[static_cast<std::size_t>(row)].sizing());
    if (RyBrowserCell* cell = RyBrowserCellDelegate::cellAt(rangeBrowser_->currentIndex())) {
        cell->setEditable(true);
        cell->setWillAlert(this);
    }
}

void Report::setSizingTag() {
    const int row = selectedRangeRow();
    // The box's index is itself the stored sizing value, so reordering the items in the box would
    // change the meaning of reports already saved.
    if (row >= 0) rangeList_[static_cast<std::size_t>(row)].setSizing(sizing_->currentIndex());
    thePage_->update();
}

void Report::cellDidEdit(RyBrowserCell* cell) {
    if (!cell) return;
    const int row = cell->row();
    // An item that is in no model has row -1, which must not reach the list.
    if (cell->column() != 0 || row < 0 || row >= static_cast<int>(rangeList_.size())) return;
    RangeObject& range = rangeList_[static_cast<std::size_t>(row)];
    range.setSizing(sizing_->currentIndex());
    range.setName(cell->text().toStdString());
    thePage_->update();
}

void Report::newSelection(CellAddress first, CellAddress second) {
    const int row = selectedRangeRow();
    if (row < 0) return;
    std::string range;
    rangeToStr(first, second, range);
    rangeList_[static_cast<std::size_t>(row)].setName(range);
    reloadRanges();
    // The row was read before reloadRanges dropped the selection, and is set again so that a
    // further selection goes to the same range.
    rangeBrowser_->setCurrentIndex(rangeModel_->index(row, 0));
}

void Report::clear() { thePage_->clear(); }

}  // namespace vorn
