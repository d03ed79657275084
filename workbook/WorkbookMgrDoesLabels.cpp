// The label commands of a workbook window; the table is the workbook's.
#include "workbook/WorkbookMgr.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookPanels.h"

namespace vorn {

// Finds, adds, changes and deletes named cell ranges in the document's label table, which holds
// the labels themselves; the window adds confirmation, undo and display updates around it. Both
// deletions save what is needed to put labels back before they remove anything. Deleting every
// label goes through an encoded snapshot, which the matching restore checks before it uses it and
// then answers with a reverse step of its own.
int WorkbookMgr::findLabelNamed(const std::string& name, CellAddress& first, CellAddress& last,
                                std::uint16_t& sheet, int& grow) const {
    return document_->labels.findLabel(name, first, last, sheet, grow);
}
int WorkbookMgr::findLabelNamed(const std::string& name, CellAddress& first, CellAddress& last,
                                std::uint16_t& sheet) const {
    return document_->labels.findLabel(name, first, last, sheet);
}
int WorkbookMgr::numberOfLabels() const { return document_->labels.numberOfLabels(); }
const std::string* WorkbookMgr::labelAt(int index) const { return document_->labels.labelAt(index); }
const std::string* WorkbookMgr::getLabelForRange(CellAddress first, CellAddress last, std::uint16_t sheet,
                                                 int& grow) const {
    return document_->labels.getLabelForRange(first, last, sheet, grow);
}
int WorkbookMgr::checkLabels(const std::string&) const { return 1; }

// Returns 0 only when checkLabels refuses the name. The outcome in the table is not reported, so 1
// means just that the label was passed on.
int WorkbookMgr::addLabel(const std::string& name, CellAddress first, CellAddress last, std::uint16_t sheet,
                          int grow) {
    if (!checkLabels(name)) return 0;
    document_->labels.addLabelNamed(name, first, last, sheet, grow);
    return 1;
}

int WorkbookMgr::changeLabel(const std::string& name, CellAddress first, CellAddress last,
                             std::uint16_t sheet, int grow) {
    if (!checkLabels(name)) return 0;
    document_->labels.setLabelNamed(name, first, last, sheet, grow);
    return 1;
}

// The label's range, sheet and grow value are read out first, because the undo rebuilds the label
// from them. An unknown name returns early, so no undo is filed for a deletion that did not
// happen.
void WorkbookMgr::deleteLabel(const std::string& name) {
    CellAddress first, last;
    std::uint16_t sheet = 0;
    int grow = 0;
    if (!document_->labels.findLabel(name, first, last, sheet, grow)) return;
    document_->labels.deleteLabel(name);
    // Undoing first files the deletion as the reverse step, then adds the label back. The values
    // are captured by copy because these locals are gone when the undo runs.
    fileUndoGroup(undoManager_, "Undo Delete Label", "Redo Delete Label", [this, name, first, last, sheet, grow] {
        fileUndoGroup(undoManager_, "Undo Delete Label", "Redo Delete Label", [this, name] { deleteLabel(name); });
        document_->labels.addLabelNamed(name, first, last, sheet, grow);
    });
}

void WorkbookMgr::deleteAllLabels() {
    if (workbookAlert("Delete All Labels", "Are you sure you want to delete all labels?", "OK", "Cancel") !=
        kWorkbookAlertDefault)
        return;
    const ByteBuffer record = document_->labels.writeLabelRecord();
    TypedArchiver snapshot;
    // restoreAllLabels decodes type, length and data in this same order, so the two must change
    // together.
    snapshot.encodeUInt(kLabelRecordType);
    snapshot.encodeUInt(static_cast<std::uint32_t>(record.size()));
    snapshot.encodeData(record);
    const std::string undoName = "Undo Delete All Labels";
    const std::string redoName = "Redo Delete All Labels";
    fileUndoGroup(undoManager_, undoName, redoName, [this, data = snapshot.takeData(), undoName, redoName] {
        restoreAllLabels(data, undoName, redoName);
    });
    // Comes after the snapshot is taken and filed, since the table can no longer supply the labels
    // afterwards.
    document_->labels.deleteAllLabels();
    if (WorkbookPanels* panels = workbookPanels()) panels->reloadLabelPanel();
    if (Sheet* sheet = theSheet()) sheet->doRecalc();  // formulas that use labels change
}

bool WorkbookMgr::restoreAllLabels(const ByteBuffer& snapshot, const std::string& undoName,
                                   const std::string& redoName) {
    try {
        TypedUnarchiver reader(snapshot);
        if (reader.decodeUInt() != kLabelRecordType) return false;
        const std::uint32_t length = reader.decodeUInt();
        const ByteBuffer record = reader.decodeData();
        // The stored length must match the decoded bytes; a mismatch returns before the table is
        // touched.
        if (record.size() != length) return false;
        // Adds the snapshot's labels; a damaged one changes nothing.
        document_->labels.readLabelRecord(record);
    } catch (const ArchiveError&) {
        return false;
    }
    // Reached only after the record was read without an ArchiveError, so a failed restore files no
    // reverse step.
    fileUndoGroup(undoManager_, undoName, redoName, [this] { deleteAllLabels(); });
    if (WorkbookPanels* panels = workbookPanels()) panels->reloadLabelPanel();
    if (Sheet* sheet = theSheet()) sheet->doRecalc();
    return true;
}

}  // namespace vorn
