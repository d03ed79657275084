// The actions of the cell format inspector that edit the working format,
// apply it with undo, make it the sheet's default with undo, and size rows
// and columns.
#include "panels/CellFormatPanel.h"

#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "panels/AlignmentButton.h"
#include "panels/BorderButton.h"
#include "panels/CellPreviewer.h"
#include "panels/DisplayFormatController.h"
#include "panels/TbColorWell.h"
#include "workbook/FormatSnapshot.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace vorn {

namespace {

// A sheet without a bridge has nothing to redraw through, so the call does nothing.
void redrawBook(Sheet& sheet) {
    if (sheet.bridge) sheet.bridge->redrawAll();
}

// Entry 0 of the format table is the sheet's default format. The visitor receives each entry with
// its index and writes only index 0, so the other entries keep their values. The redraw comes last
// so that it shows the new default.
void putDefaultFormat(Sheet& sheet, const Format& format) {
    sheet.cells.formatTable().changeInPlace([&format](int i, Format& entry) {
        if (i == 0) entry = format;
    });
    sheet.cells.redisplay();
    redrawBook(sheet);
}

// Undo and redo alternate through this one replay; it holds the workbook,
// not the panel, since the workbook's undo list may outlive any panel.
void restoreDefaultFormat(WorkbookMgr* book, const Format& saved, std::uint16_t key, const std::string& undoName,
                          const std::string& redoName) {
    // The sheet is looked up by key at replay time, since it may be gone by then; in that case
    // nothing is changed and no new record is made.
    Sheet* sheet = book->getSheetForKey(key);
    if (!sheet) return;
    // The present default has to be read before putDefaultFormat overwrites it, because it is what
    // the opposite replay writes back. If the default went from A to B, the first record holds A;
    // running it reads B, registers B and writes A, and the next replay does the reverse.
    const Format present = sheet->cells.formats().at(0);
    MiscUndoManager& undo = book->undoMgr();
    undo.startUndo(undoName, redoName);
    // Everything is captured by value, since the record runs long after this call has returned.
    undo.registerRecord([book, present, key, undoName, redoName] {
        restoreDefaultFormat(book, present, key, undoName, redoName);
    });
    undo.commitUndo();
    putDefaultFormat(*sheet, saved);
}

}  // namespace

void CellFormatPanel::changeBkgColor(ColorWord color) {
    theFormat_.setBkgColor(color);
    // Ticked here so that the box agrees with the background, which choosing a colour turns on.
    myHasBkg_->setChecked(true);
    redisplayPreview();
}

void CellFormatPanel::setPanelTextColor(ColorWord color) {
    theFormat_.textColor = color;
    redisplayPreview();
}

void CellFormatPanel::setAltColor(ColorWord color) {
    theFormat_.altColor = color;
    redisplayPreview();
}

// Chooses which of the three colours the well shows: 0 background, 1 text, 2 alternate. The box is
// enabled for 0 only, as the other two colours have no on/off flag; any other index leaves the
// controls as they are.
void CellFormatPanel::setColour(int index) {
    if (!sheet()) return;
    switch (index) {
    case 0:
        myHasBkg_->setEnabled(true);
        myHasBkg_->setChecked(theFormat_.otherInfo2.hasBkg() != 0);
        colourWell1_->setTbColor(theFormat_.bkgColor);
        break;
    case 1:
        myHasBkg_->setEnabled(false);
        colourWell1_->setTbColor(theFormat_.textColor);
        break;
    case 2:
        myHasBkg_->setEnabled(false);
        colourWell1_->setTbColor(theFormat_.altColor);
        break;
    default: break;
    }
}

// Copies the edges chosen on the border button into the format's four one-bit flags, clearing
// those not in the pattern.
void CellFormatPanel::setBorders() {
    const std::uint8_t p = myBorders_->borderPattern();
    theFormat_.otherInfo.setBottomBorder((p & kBottomEdge) ? 1 : 0);
    theFormat_.otherInfo.setTopBorder((p & kTopEdge) ? 1 : 0);
    theFormat_.otherInfo.setLeftBorder((p & kLeftEdge) ? 1 : 0);
    theFormat_.otherInfo.setRightBorder((p & kRightEdge) ? 1 : 0);
    // Edges with line kind 0 draw nothing in the preview, so the first edge chosen also selects
    // kind 1. With only the top edge on and kind 0, the format ends with top 1, the other edges 0
    // and kind 1.
    if (p && theFormat_.otherInfo.border() == 0) {
        borderMenu_->setCurrentIndex(1);
        theFormat_.otherInfo.setBorder(1);
    }
    redisplayPreview();
}

void CellFormatPanel::setBorderFormat(int index) {
    // A combo box reports -1 when no item is current, and that must not reach the unsigned field.
    if (index < 0) return;
    theFormat_.otherInfo.setBorder(static_cast<unsigned>(index));
    // Kind 0 means no line, so the edge button is cleared to match.
    if (index == 0) {
        myBorders_->noBorder();
        myBorders_->update();
    }
    redisplayPreview();
}

void CellFormatPanel::setBaseAndAlign(int tag) {
    if (tag < 0) return;
    // One tag carries both choices: the remainder by 3 is the alignment and the quotient the
    // baseline, so tag 5 gives alignment 2 and baseline 1. Wrap is switched off in the format and
    // its box alike.
    theFormat_.otherInfo.setAlignment(static_cast<unsigned>(tag % 3));
    theFormat_.otherInfo2.setWrap(0);
    theFormat_.otherInfo2.setNbaseLine(static_cast<unsigned>(tag / 3));
    smartButton_->setChecked(false);
    wrapButton_->setChecked(false);
    redisplayPreview();
}

void CellFormatPanel::makeDefault() {
    Sheet* s = sheet();
    if (!s) return;
    // Goes the opposite way to makeDefaultFormat: the sheet's default is copied into the working
    // format, and the sheet itself stays unchanged.
    theFormat_ = s->cells.formats().at(0);
    redisplayPreview();
}

void CellFormatPanel::useNamedFormat(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= namedFormatList_.size()) return;
    const NamedFormat& named = namedFormatList_[static_cast<std::size_t>(row)];
    // The named format is copied, so later edits in the panel do not reach the list entry.
    theFormat_ = *named.format();
    nameField_->setText(QString::fromStdString(named.formatName()));
    if (isActive()) loadControls();
    redisplayPreview();
}

// Gives the line kind for the quick borders: 1 when the menu reads None or Single, 2 for any other
// title. None is moved on to entry 1, because a quick border without a line kind would not show.
int CellFormatPanel::quickLineKind() {
    const QString title = borderMenu_->currentText();
    if (title == QLatin1String("None") || title == QLatin1String("Single")) {
        borderMenu_->setCurrentIndex(1);
        return 1;
    }
    return 2;
}

void CellFormatPanel::quickBorder(int top, int bottom, int left, int right) {
    // Drops a pending outline, so that apply writes these edges to the cells of the range as they
    // stand. The arguments are 0 or 1 for each edge and go to both the format and the border
    // button, which have to agree.
    isOutline_ = false;
    theFormat_.otherInfo.setBorder(static_cast<unsigned>(quickLineKind()));
    theFormat_.otherInfo.setTopBorder(static_cast<unsigned>(top));
    theFormat_.otherInfo.setBottomBorder(static_cast<unsigned>(bottom));
    theFormat_.otherInfo.setLeftBorder(static_cast<unsigned>(left));
    theFormat_.otherInfo.setRightBorder(static_cast<unsigned>(right));
    myBorders_->setTop(top);
    myBorders_->setBottom(bottom);
    myBorders_->setLeft(left);
    myBorders_->setRight(right);
    myBorders_->update();
    redisplayPreview();
}

void CellFormatPanel::quickBorderOutline() { quickBorder(1, 1, 1, 1); }
void CellFormatPanel::quickBorderTopBottom() { quickBorder(1, 1, 0, 0); }
void CellFormatPanel::quickBorderLeftRight() { quickBorder(0, 0, 1, 1); }

void CellFormatPanel::outlineSelection() {
    Sheet* s = sheet();
    WorkbookMgr* book = mgr();
    if (!s || !book) return;
    const unsigned kind = static_cast<unsigned>(quickLineKind());
    Format::_oi& info = theFormat_.otherInfo;
    info.setTopBorder(0);
    info.setBottomBorder(0);
    info.setLeftBorder(0);
    info.setRightBorder(0);
    CellAddress u, l;
    book->getCurrentRange(u, l);
    // With no selected range to go round, all four edges are put on the format itself.
    if (u.isNone() || l.isNone()) {
        info.setBorder(kind);
        info.setTopBorder(1);
        info.setBottomBorder(1);
        info.setLeftBorder(1);
        info.setRightBorder(1);
    } else {
        // The sample stands for the current cell, so it gets only the edges that cell shares with
        // the range. For B2:D4 with the current cell at B2, the row and column match the
        // upper-left corner, which gives top and left but neither bottom nor right.
        const CellAddress c = s->currentCell;
        if (rowOfAddress(c) == rowOfAddress(u)) info.setBorder(kind), info.setTopBorder(1);
        if (colOfAddress(c) == colOfAddress(u)) info.setBorder(kind), info.setLeftBorder(1);
        if (rowOfAddress(c) == rowOfAddress(l)) info.setBorder(kind), info.setBottomBorder(1);
        if (colOfAddress(c) == colOfAddress(l)) info.setBorder(kind), info.setRightBorder(1);
        // Tells apply to draw the border round the range as a whole instead of writing these edges
        // to each cell.
        isOutline_ = true;
    }
    myBorders_->noBorder();
    myBorders_->setTop(int(info.topBorder()));
    myBorders_->setBottom(int(info.bottomBorder()));
    myBorders_->setLeft(int(info.leftBorder()));
    myBorders_->setRight(int(info.rightBorder()));
    myBorders_->update();
    redisplayPreview();
}

void CellFormatPanel::apply() {
    Sheet* s = sheet();
    WorkbookMgr* book = mgr();
    if (!s || !book || ad1_.isNone() || ad2_.isNone()) return;
    // The snapshot keeps format values, so undo gives back the very formats
    // whatever the table gains or the default becomes in between.
    auto snapshot = std::make_shared<FormatSnapshot>(takeFormatValueSnapshot(*s, ad1_, ad2_));
    const std::uint16_t key = s->sheetKey;
    const std::string u = "Undo Apply Format", r = "Redo Apply Format";
    // The record is registered before the sheet is touched, and its snapshot is already taken, so
    // undo returns to the state before this apply.
    MiscUndoManager& undo = book->undoMgr();
    undo.startUndo(u, r);
    undo.registerRecord([book, snapshot, key, u, r] { book->restoreFormats(*snapshot, key, u, r); });
    undo.commitUndo();
    displayPage_->apply(*s);
    // In outline mode the flags describe the current cell only; written to the whole range they
    // would put lines inside it. They are cleared here, while the line kind stays because it is
    // read again below.
    if (isOutline_) {
        theFormat_.otherInfo.setTopBorder(0);
        theFormat_.otherInfo.setBottomBorder(0);
        theFormat_.otherInfo.setLeftBorder(0);
        theFormat_.otherInfo.setRightBorder(0);
    }
    // The mode is taken from the menu's item data only now, so it must be set before the format is
    // written to the range.
    theFormat_.otherInfo.setMode(static_cast<unsigned>(modeButton_->currentData().toInt()));
    s->setRangeToFormat(ad1_, ad2_, &theFormat_, 1);
    // The outline follows the range write, since writing a format without edges afterwards would
    // replace it. Only kinds 1 and 2 are passed on.
    if (isOutline_) {
        const unsigned kind = theFormat_.otherInfo.border();
        if (kind == 1 || kind == 2) book->outlineBorder(static_cast<int>(kind));
    }
    // An outline request counts for one apply; the next one writes the edge flags as they are.
    isOutline_ = false;
}

void CellFormatPanel::makeDefaultFormat() {
    Sheet* s = sheet();
    WorkbookMgr* book = mgr();
    if (!s || !book) return;
    // Read before putDefaultFormat overwrites entry 0. The replay registers its own opposite, so
    // this one record starts the whole undo and redo chain.
    const Format saved = s->cells.formats().at(0);
    const std::uint16_t key = s->sheetKey;
    const std::string u = "Undo Make Default Format", r = "Redo Make Default Format";
    MiscUndoManager& undo = book->undoMgr();
    undo.startUndo(u, r);
    undo.registerRecord([book, saved, key, u, r] { restoreDefaultFormat(book, saved, key, u, r); });
    undo.commitUndo();
    displayPage_->apply(*s);
    putDefaultFormat(*s, theFormat_);
}

void CellFormatPanel::setColSize(int points) {
    Sheet* s = sheet();
    // Without a loaded range, or with a negative size, nothing happens; a size of 0 is passed on.
    if (!s || ad1_.isNone() || ad2_.isNone() || points < 0) return;
    s->setColSizeOfRange(points, ad1_, ad2_, 1);
}

void CellFormatPanel::setRowSize(int points) {
    Sheet* s = sheet();
    // The same conditions as for setColSize, applied to the rows of the loaded range.
    if (!s || ad1_.isNone() || ad2_.isNone() || points < 0) return;
    s->setRowSizeOfRange(points, ad1_, ad2_, 1);
}

}  // namespace vorn
