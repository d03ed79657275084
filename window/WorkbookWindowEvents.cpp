// What a document window does as its window comes and goes: the front
// workbook, the edited mark, the question before a window with unsaved
// sheets closes, references picked in any window while a formula is typed,
// redraw requests, and the commands that reach the window.
#include "window/WorkbookWindow.h"

#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPointer>

#include <array>

namespace vorn {

// ---- Main and key window ---------------------------------------------------

void WorkbookWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || closed_) return;
    if (isActiveWindow() && !isMain_) {
        windowDidBecomeMain();
        windowDidBecomeKey();
    }
    // Losing the front to a panel (an inspector, the Find panel) or to
    // another program leaves this window main, so the menus and Undo still
    // act on it; another workbook window taking the front ends it there.
}

namespace {

QPointer<WorkbookWindow>& lastMain() {
    static QPointer<WorkbookWindow> window;
    return window;
}

}  // namespace

WorkbookWindow* WorkbookWindow::frontWorkbook() {
    WorkbookWindowHost* host = workbookWindowHost();
    if (host && host->topManager()) return host->topManager();
    WorkbookWindow* last = lastMain().data();
    return last && !last->closed_ ? last : nullptr;
}

void WorkbookWindow::windowDidBecomeMain() {
    if (WorkbookWindow* previous = lastMain().data(); previous && previous != this && previous->isMain_)
        previous->windowDidResignMain();
    isMain_ = true;
    lastMain() = this;
    if (Sheet* sheet = theSheet()) sheet->doRecalc();
    WorkbookWindowHost* host = workbookWindowHost();
    if (host) {
        host->setTopManager(this);
        if (QAction* item = host->buttonItem())
            item->setText(hasTop_ ? QStringLiteral("Hide Button Bar") : QStringLiteral("Show Button Bar"));
        mgr_->undoMgr().makeCurrent(host->undoMenuTitles());
    }
    const int index = mgr_->sheetIndex();
    const auto& sheets = mgr_->document().sheetList();
    if (index >= 0 && index < static_cast<int>(sheets.size())) {
        const SheetKey* key = sheets[static_cast<std::size_t>(index)].get();
        NotificationCenter::defaultCenter().post("VornDidChangeWorkbook", mgr_.get(), {{"NewSheet", key}});
    }
}

void WorkbookWindow::windowDidResignMain() {
    isMain_ = false;
    if (WorkbookWindowHost* host = workbookWindowHost(); host && host->topManager() == this)
        host->setTopManager(nullptr);
}

void WorkbookWindow::windowDidBecomeKey() {
    if (view_) view_->setupCellFormatPanel();
}

// ---- Closing ---------------------------------------------------------------

bool WorkbookWindow::bookCanClose() const {
    // The workbook's edited mark, which the title shows: each sheet's own
    // flag comes back from the file as it was written, so a workbook just
    // opened or reverted would ask though nothing was changed.
    return !mgr_->document().hasChanged();
}

bool WorkbookWindow::windowShouldClose() {
    bool answer = true;
    // A second window closes without asking: the first still holds the
    // sheets.
    if (!bookCanClose() && !mgr_->isCopy()) {
        switch (runAlert("", "There are unsaved Sheets", "Save...", "Cancel", "Close Anyway")) {
        case AlertDefaultReturn:
            // Closing after a save that failed or was cancelled would lose
            // the very changes the user chose to keep.
            answer = save();
            break;
        case AlertOtherReturn:
            answer = true;
            break;
        default:  // Cancel, or no panel could be shown
            answer = false;
            break;
        }
    }
    // A close the user called off leaves the window main: it is still in
    // front, and the menus must go on acting on it.
    if (answer && isMain_) {
        NotificationCenter::defaultCenter().post("WindowDidResignMain", mgr_.get());
        windowDidResignMain();
    }
    return answer;
}

void WorkbookWindow::closeEvent(QCloseEvent* event) {
    if (closed_) return event->accept();
    if (WorkbookWindowHost* host = workbookWindowHost(); host && mgr_->document().windowCount() == 1)
        host->workbookWillClose(this);
    if (!windowShouldClose()) return event->ignore();
    event->accept();
    windowWillClose();
}

void WorkbookWindow::windowWillClose() {
    if (closed_) return;
    closed_ = true;
    saveFrame();
    // A closed window takes no more picks and tells no one of its formula.
    selectionObserver_.reset();
    observers_.clear();
    for (WorkbookWindow* window : allWindows())
        if (window != this && window->other_ == this) {
            window->otherEditingFormula_ = false;
            window->other_ = nullptr;
            if (window->view_) window->view_->setOtherEditing(false);
        }
    if (WorkbookWindowHost* host = workbookWindowHost()) host->workbookHasClosed(this);
}

// ---- Changed mark ------------------------------------------------------------

void WorkbookWindow::setChanged(bool changed) {
    // The document tells every window on the workbook, this one included.
    if (changed != mgr_->document().hasChanged()) mgr_->document().setChanged(changed);
}

void WorkbookWindow::setWindowChanged(bool changed) { setWindowModified(changed); }

WorkbookWindow* WorkbookWindow::updateEdited() {
    const Sheet* sheet = theSheet();
    setWindowModified(sheet && sheet->changed);
    return this;
}

bool WorkbookWindow::isEditing() const { return nib_.text && nib_.text->didEdit(); }

// ---- Formula editing across windows --------------------------------------

WorkbookWindow::FormulaEditState WorkbookWindow::formulaEditState() const {
    if (formulaEditMode_) return FormulaEditState::editing;
    if (otherEditingFormula_) return FormulaEditState::otherEditing;
    return FormulaEditState::idle;
}

void WorkbookWindow::observeFormulaEditing() {
    auto& center = NotificationCenter::defaultCenter();
    observers_.push_back(center.observe("EditorInFormulaMode", nullptr,
                                        [this](const Notification& n) { beginFormulaEdit(n); }));
    observers_.push_back(center.observe("EditorExitingFormulaMode", nullptr,
                                        [this](const Notification& n) { endFormulaEdit(n); }));
}

void WorkbookWindow::beginFormulaEdit(const Notification& notification) {
    if (formulaEditMode_ || otherEditingFormula_) return;
    if (notification.sender == static_cast<const void*>(nib_.text)) {
        editSheet_ = theSheet();
        oldIndex_ = mgr_->sheetIndex();
        formulaEditMode_ = true;
        mgr_->setFormulaEditMode(true);
        selectionObserver_ = NotificationCenter::defaultCenter().observe(
            "VornSelectionDidChange", nullptr, [this](const Notification& n) { newSelection(n); });
    } else {
        otherEditingFormula_ = true;
        if (view_) view_->setOtherEditing(true);
        other_ = windowOfField(notification.sender);
    }
}

bool WorkbookWindow::picksInThisWorkbook(const WorkbookWindow* picker) const {
    // Any window on the same workbook picks in this workbook, whichever of
    // them opened first: the sheets are the same ones.
    return picker == this || &picker->mgr().document() == &mgr_->document();
}

void WorkbookWindow::newSelection(const Notification& notification) {
    if (!formulaEditMode_ || !nib_.text) return;
    const std::string* range = notification.info<std::string>("NewSelection");
    WorkbookWindow* picker = windowOfView(notification.sender);
    if (!range || !picker || !picker->view_) return;
    Sheet* picked = picker->view_->sheet();
    if (!picked) return;
    // This window's view puts a pick on the sheet being edited into the
    // formula itself.
    if (picker == this && picked == editSheet_) return;
    const std::string sheetName = picked->name ? *picked->name : std::string();
    std::string text;
    if (!picksInThisWorkbook(picker))
        text = "[" + picker->mgr().pathName() + "]\"" + sheetName + "\"!" + *range;
    else if (picked == editSheet_)
        text = *range;
    else
        text = "\"" + sheetName + "\"!" + *range;
    nib_.text->insertInFormula(text.c_str());
}

void WorkbookWindow::endFormulaEdit(const Notification& notification) {
    const bool own = notification.sender == static_cast<const void*>(nib_.text);
    if (own && formulaEditMode_ && theSheet() != editSheet_ && oldIndex_ >= 0 &&
        oldIndex_ < mgr_->document().count()) {
        // The entry that ends the formula is still to be made, into the cell
        // the formula was begun in: going back to its sheet must not reload
        // the field from that cell over the formula typed.
        const QString typed = nib_.text->text();
        const bool edited = nib_.text->didEdit();
        mgr_->selectSheet(oldIndex_);
        nib_.text->setText(typed);
        nib_.text->setIsEditing(edited);
    }
    formulaEditMode_ = false;
    mgr_->setFormulaEditMode(false);
    selectionObserver_.reset();
    otherEditingFormula_ = false;
    if (view_) view_->setOtherEditing(false);
    editSheet_ = nullptr;
    oldIndex_ = -1;
    other_ = nullptr;
}

// ---- Redraw requests -------------------------------------------------------

void WorkbookWindow::redrawAll() {
    _redrawAll();
    for (WorkbookWindow* window : allWindows())
        if (window != this && &window->mgr().document() == &mgr_->document()) window->_redrawAll();
}

void WorkbookWindow::_redrawAll() {
    if (scroll_) scroll_->redisplay();
}

WorkbookWindow* WorkbookWindow::redrawNotify(const Notification& notification) {
    if (const VRect* rect = notification.info<VRect>("UpdateRect"))
        return updateRect(*rect);
    _redrawAll();
    return this;
}

WorkbookWindow* WorkbookWindow::updateRect(const VRect& rect) {
    if (view_) view_->repaint(QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect());
    if (scroll_) scroll_->update();
    return this;
}

WorkbookWindow* WorkbookWindow::redisplay() {
    repaint();
    return this;
}

// ---- Commands ----------------------------------------------------------------

namespace {

// The entry field while it has the keyboard, else null: the clipboard
// commands go to whichever of the two is the first responder.
TbEditView* focusedField(TbEditView* field) {
    return field && QApplication::focusWidget() == field ? field : nullptr;
}

}  // namespace

void WorkbookWindow::copy(QObject* sender) {
    if (TbEditView* field = focusedField(nib_.text)) field->copy(sender);
    else if (view_) view_->copy(sender);
}

void WorkbookWindow::cut(QObject* sender) {
    if (TbEditView* field = focusedField(nib_.text)) field->cut(sender);
    else if (view_) view_->cut(sender);
}

void WorkbookWindow::paste(QObject* sender) {
    if (TbEditView* field = focusedField(nib_.text)) field->paste(sender);
    else if (view_) view_->paste(sender);
}

void WorkbookWindow::clear(QObject* sender) {
    // The entry field has no clear of its own: clearing is the sheet's.
    if (!focusedField(nib_.text) && view_) view_->clear(sender);
}

void WorkbookWindow::selectAll(QObject* sender) {
    if (view_) view_->selectAll(sender);
}

void WorkbookWindow::undo(QObject* sender) { mgr_->undoMgr().undo(sender); }
void WorkbookWindow::redo(QObject* sender) { mgr_->undoMgr().redo(sender); }

bool WorkbookWindow::performCommand(const std::string& name, QObject* sender) {
    if (name == "copy:") copy(sender);
    else if (name == "cut:") cut(sender);
    else if (name == "paste:") paste(sender);
    else if (name == "clear:") clear(sender);
    else if (name == "selectAll:") selectAll(sender);
    else if (name == "undo:") undo(sender);
    else if (name == "redo:") redo(sender);
    else if (name == "save:") save();
    else if (name == "saveAs:") saveAs();
    else if (name == "revertToSaved:") revertToSaved();
    else if (name == "exportTabText:") exportTabText();
    else if (name == "print:") print();
    else if (name == "doPrintReport:") doPrintReport(sender);
    else if (name == "doPreviewReport:") doPreviewReport(sender);
    else if (name == "reportSetup:") reportSetup();
    else if (name == "runPageLayout:") runPageLayout();
    else if (name == "setBreaks:") setBreaks(*mgr_, sender ? (sender->property("tag").toInt() >> 16) & 0xff : 0);
    else if (name == "clearBreaks:") clearBreaks(*mgr_, sender ? (sender->property("tag").toInt() >> 16) & 0xff : 0);
    else if (name == "close:") close();
    else if (name == "retile:") retile(qobject_cast<QAction*>(sender));
    else if (name == "changeView:") changeView(sender ? sender->property("tag").toInt() : 0);
    else if (name == "anotherWindow:") anotherWindow();
    else if (name == "redrawAll:") redrawAll();
    else if (name == "addSheet:") mgr_->addSheet();
    else if (name == "removeSheet:") mgr_->removeSheet();
    else if (name == "doRegression:") mgr_->doRegression();
    else if (name == "invertMatrix:") mgr_->invertMatrix();
    else if (name == "doRecalc:") mgr_->doRecalc();
    else if (name == "recalcRange:") mgr_->recalcRange();
    else if (name == "showHideRulers:" && scroll_) scroll_->showHideRulers(sender);
    else if (performRangeCommand(name, sender)) return true;
    else if (performFormatCommand(name, sender)) return true;
    else if (performPanelCommand(name, sender)) return true;
    else if (performDataToolCommand(name, sender)) return true;
    else if (performGraphCommand(name, sender)) return true;
    else return false;
    return true;
}

bool WorkbookWindow::performSelector(const std::string& name, QObject* sender) {
    const std::array<CommandResponder*, 2> chain{this, workbookWindowHost()};
    return sendCommand(chain, name, sender);
}

}  // namespace vorn
