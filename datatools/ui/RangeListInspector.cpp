/*
 * Keeps a form of named workbook entries in step with the workbook and sheet it was last given.
 * holdSheet takes both, refreshList fills the list from the workbook, and edits in the fields lead
 * through updateButtons to updateRunAndAdd, which prepares the run button. The sheet is looked up
 * again from its key at each use, so no Sheet pointer is kept between calls. When the workbook
 * closes, picking is disarmed before the list is emptied.
 */
#include "datatools/ui/RangeListInspector.h"

#include "datatools/ui/RangePicking.h"
#include "engine/Sheet.h"
#include "panels/InspectorController.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookMgr.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vorn {

RangeListInspector::RangeListInspector(const ListFormNib& form, WorkbookEntries entries)
    : form_(form), entries_(entries) {
    // Field 0 holds the entry's name and is left out, so a selection on the sheet cannot overwrite
    // it.
    picker_ = std::make_unique<RangePicker>(std::vector<QLineEdit*>{form_.fields[1], form_.fields[2], form_.fields[3]});
    QPushButton* run = form_.buttons[3];
    QObject::connect(run, &QPushButton::clicked, [run] { sendRunCommand(run); });
    QObject::connect(form_.scroller, &QListWidget::itemDoubleClicked, [this] { runSelected(); });
    // updateButtons is pure virtual in this class, so no field's text may change until the derived
    // object is built.
    for (QLineEdit* field : form_.fields) QObject::connect(field, &QLineEdit::textChanged, [this] { updateButtons(); });
    NotificationCenter::defaultCenter().addObserver(this, "VornWorkbookWillClose", nullptr,
                                                    [this](const Notification& note) { workbookWillClose(note.sender); });
}

RangeListInspector::~RangeListInspector() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The picker holds raw pointers to the form's fields, so it goes before the box.
    picker_.reset();
    delete form_.box;
}

Sheet* RangeListInspector::sheet() const { return mgr_ && sheetKey_ ? mgr_->getSheetForKey(*sheetKey_) : nullptr; }

std::string RangeListInspector::selectedName() const { return selectedListText(form_.scroller); }

void RangeListInspector::windowDidResignKey() { picker_->windowDidResignKey(mgr_, sheet()); }

bool RangeListInspector::holdSheet(Sheet* sheet, WorkbookMgr* mgr) {
    // The key is renewed even when the workbook stays the same, so a switch of sheet is kept
    // although the result is false.
    sheetKey_.reset();
    if (sheet && mgr) sheetKey_ = sheet->sheetKey;
    if (mgr == mgr_) return false;
    mgr_ = mgr;
    return true;
}

void RangeListInspector::showInInspector(const char* title, const char* watcherProperty,
                                         RangeListInspector* (*current)()) {
    InspectorController::shared().showPage(form_.box, this, title);
    // The watcher asks for the live panel at each call instead of capturing this, so it may
    // outlive the panel. The owner test ignores a resign while another page is shown.
    watchInspectorResign(watcherProperty, [current] {
        if (RangeListInspector* panel = current(); panel && InspectorController::shared().owner() == panel)
            panel->windowDidResignKey();
    });
    windowOpen_ = true;
}

void RangeListInspector::refreshList(const std::string& select) {
    {
        // Clearing and selecting would otherwise signal a selection change while the list is half
        // filled. The blocker ends with this scope, before updateButtons reads the final
        // selection.
        const QSignalBlocker quiet(form_.scroller);
        form_.scroller->clear();
        if (mgr_)
            for (int i = 0, n = entries_.count(*mgr_); i < n; ++i)
                if (const std::string* name = entries_.nameAt(*mgr_, i))
                    form_.scroller->addItem(QString::fromStdString(*name));
        if (!select.empty()) selectListText(form_.scroller, select);
    }
    updateButtons();
}

bool RangeListInspector::updateRunAndAdd(bool complete, std::uint32_t typeWord, const char* command,
                                         const char* idleTitle) {
    const std::string name = selectedName();
    const bool selected = !name.empty();
    if (complete && selected) setRunCommand(form_.buttons[3], typeWord, command, name);
    else clearRunCommand(form_.buttons[3], idleTitle);
    // A name alone is enough for Add: with the name "A" and empty range fields, Add is enabled
    // while the run button gets idleTitle.
    form_.buttons[0]->setEnabled(complete || !form_.fields[0]->text().isEmpty());
    return selected;
}

void RangeListInspector::runSelected() {
    const std::string name = selectedName();
    if (!mgr_ || !sheet() || name.empty() || !form_.buttons[3]->isEnabled()) return;
    entries_.run(*mgr_, name);
}

void RangeListInspector::workbookWillClose(const void* book) {
    if (book != mgr_) return;
    picker_->disarm();
    mgr_ = nullptr;
    sheetKey_.reset();
    // With mgr_ already null this only empties the list and updates the buttons.
    refreshList({});
}

}  // namespace vorn
