// Mouse selection on cells: a press makes a cell current, a sweep or a
// Shift-press selects a range, and while a formula is typed the swept cell
// or range becomes a reference in it. A press, the moves and the release
// replace the old tracking loop. A press with a drag key starts a range drag
// (SheetViewDrag.cpp) instead of a sweep.

#include "view/SheetView.h"

#include "engine/AddressMoves.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"

#include <QMouseEvent>

namespace vorn {

namespace {

CellAddress absolute(CellAddress a) { return makeAddress(a.rowWord() | kAbsoluteBit, a.colWord() | kAbsoluteBit); }

} // namespace

void SheetView::mouseDown(QMouseEvent* event) {
    if (!theSheet) return;
    moveGraph = 0;
    const QPointF at = event->position();
    if (!formulaEditMode && graphMouseDown(event)) return;
    if (selectedGraph != -1) selectGraphNumber(-1);
    // The second press of a double click starts nothing new.
    if (event->type() == QEvent::MouseButtonDblClick) return;
    const CellAddress pressed = theSheet->pointToAddress(VPoint{at.x(), at.y()});
    CellAddress anchor = pressed;
    if ((event->modifiers() & Qt::ShiftModifier) && !address.isNone()) anchor = address;
    shouldNotify = 1;
    if (dragKindFor(event->modifiers()) && !formulaEditMode)
        setupDrag(anchor, pressed, pressed, event->modifiers(), 0);
    else
        setupSelect(anchor, pressed, pressed);
}

void SheetView::checkDragModifier(Qt::KeyboardModifiers modifiers) {
    if ((dragType == kDragMove || dragType == kDragCopy) && !dragModifierHeld(dragType, modifiers)) cancelDrag();
}

void SheetView::mouseDragged(QMouseEvent* event) {
    if (!theSheet || graphMouseDragged(event)) return;
    const QPointF at = event->position();
    const CellAddress cell = theSheet->pointToAddress(VPoint{at.x(), at.y()});
    checkDragModifier(event->modifiers());
    if (dragType == kDragMove || dragType == kDragCopy) nextDrag(cell);
    else if (cell != tmpLr) nextSelection(cell);
}

void SheetView::mouseUp(QMouseEvent* event) {
    if (!theSheet || graphMouseUp(event) || tmpUl.isNone()) return;
    const QPointF at = event->position();
    const CellAddress moving = theSheet->pointToAddress(VPoint{at.x(), at.y()});
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    checkDragModifier(event->modifiers());
    if (dragType == kDragMove || dragType == kDragCopy) endDrag(tmpUl, moving, event->modifiers(), shift);
    else endSelection(tmpUl, moving, event->modifiers(), shift);
}

void SheetView::setupSelect(CellAddress anchor, CellAddress moving, CellAddress) {
    dragType = 0;
    oldUl = upperLeft;
    oldLr = lowerRight;
    upperLeft = CellAddress::none();
    lowerRight = CellAddress::none();
    doHighlight(anchor, moving);
    tmpUl = anchor;
    tmpLr = moving;
    downIn = anchor;
}

void SheetView::nextSelection(CellAddress cell) {
    if (!theSheet) return;
    tmpLr = cell;
    CellAddress target = cell;
    if (rcDrag == 1) target = makeAddress(0, cell.colWord());
    if (rcDrag == 2) target = makeAddress(cell.rowWord(), 0);
    doHighlight(tmpUl, tmpLr);
    VRect r;
    theSheet->getRectForCell(&r, target);
    scrollRectToVisible(VRect{r.x, r.y, r.width + 1, r.height + 1});
}

void SheetView::endSelection(CellAddress anchor, CellAddress moving, Qt::KeyboardModifiers withEvent,
                             bool shiftMask) {
    if (!theSheet) return;
    upperLeft = oldUl;
    lowerRight = oldLr;
    // Command (Ctrl) makes the picked reference absolute.
    const bool makeAbsolute = (withEvent & Qt::ControlModifier) != 0;
    const auto referenceText = [makeAbsolute](CellAddress first, CellAddress second) {
        if (makeAbsolute) {
            first = absolute(first);
            second = absolute(second);
        }
        std::string out;
        if (rowOfAddress(first) == rowOfAddress(second) && colOfAddress(first) == colOfAddress(second))
            adToStr(first, out);
        else
            rangeToStr(first, second, out);
        return out;
    };
    if (formulaEditMode && (!editSheet || editSheet == theSheet)) {
        doHighlight(address, address);
        const std::string picked = referenceText(anchor, moving);
        fieldInsertReference(picked);
        // A scroll view around the sheet may have taken the focus with the
        // press; the formula being typed keeps it.
        if (field && !field->hasFocus()) field->setFocus(Qt::MouseFocusReason);
        if (shouldNotify) postSelectionText(picked);
        return;
    }
    anchor = makeAddress(rowOfAddress(anchor), colOfAddress(anchor));
    moving = makeAddress(rowOfAddress(moving), colOfAddress(moving));
    sortRange(anchor, moving);
    CellAddress current = downIn;
    if (shiftMask) current = anchor;
    setRange(anchor, moving, current, 0);
    if (otherEditingFormula || (formulaEditMode && editSheet != theSheet) || postSelection) {
        if (shouldNotify) postSelectionText(referenceText(anchor, moving));
    }
}

void SheetView::postSelectionText(const std::string& reference) {
    NotificationCenter::defaultCenter().post("VornSelectionDidChange", this, {{"NewSelection", reference}});
    shouldNotify = 0;
}

}  // namespace vorn
