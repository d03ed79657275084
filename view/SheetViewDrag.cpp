// Moving (Meta, or Ctrl+Alt) or copying (Alt) the selected range by
// dragging it: an image of the range, painted once at the press, follows the
// pointer on the instance layer; the release moves or copies the cells,
// undoably; letting go of the modifier first cancels the drag.

#include "view/SheetView.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "document/RangeSnapshot.h"
#include "engine/AddressMoves.h"
#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "platform/foundation/Pasteboard.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/InstanceOverlay.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/WorkbookMgr.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

namespace {

// The drag image is laid down at this opacity, so the cells it passes over stay visible through
// it.
constexpr double kDissolve = 0.66666;
// Limit on the sides of the drawn outline. A range of whole columns or rows reaches to maxCoord,
// and its rectangle can be far larger than any screen.
constexpr double kMaxFrame = 16384.0;

// Moves a corner by the step that leads from one cell to another. With from at row 2 and to at row
// 5, a corner at row 4 goes to row 7. A step up or to the left comes out negative through the cast
// to int. Giving both corners of a range the same from and to moves it as a block.
CellAddress shiftedTo(CellAddress corner, CellAddress from, CellAddress to) {
    return offsetAllAddress(corner, static_cast<int>(rowOfAddress(to) - rowOfAddress(from)),
                            static_cast<int>(colOfAddress(to) - colOfAddress(from)));
}

}  // namespace

// The order of the tests matters: Ctrl+Alt has to be recognised as a move before Alt alone is
// taken for a copy. Meta wins over whatever else is down, and Ctrl alone gives 0, which is no
// drag.
int dragKindFor(Qt::KeyboardModifiers modifiers) {
    const bool meta = modifiers & Qt::MetaModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (meta || (ctrl && alt)) return kDragMove;
    if (alt) return kDragCopy;
    return 0;
}

// Compares kinds, not keys. A move begun with Ctrl+Alt ends when Ctrl is let go, because the Alt
// that is left means copy; changing from Ctrl+Alt to Meta goes on as a move. Any other drag type
// answers false.
bool dragModifierHeld(int dragType, Qt::KeyboardModifiers modifiers) {
    if (dragType == kDragMove) return dragKindFor(modifiers) == kDragMove;
    if (dragType == kDragCopy) return dragKindFor(modifiers) == kDragCopy;
    return false;
}

// Climbs from the parent widget and looks through the direct children of each ancestor, so the
// nearest overlay wins. Null only means that no image is shown: the drawing methods return early
// and the drag itself still works.
InstanceOverlay* SheetView::dragOverlay() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        for (QObject* child : w->children())
            if (auto* overlay = dynamic_cast<InstanceOverlay*>(child)) return overlay;
    return nullptr;
}

// With rcDrag 1 whole columns are dragged and the row is held at 0; with 2 whole rows are dragged
// and the column is held at 0. The pointer's movement across the other axis then shifts nothing.
// Any other value leaves the cell as it is.
void SheetView::pinDragCell(CellAddress& cell) const {
    if (rcDrag == 1) cell = makeAddress(0, colOfAddress(cell));
    if (rcDrag == 2) cell = makeAddress(rowOfAddress(cell), 0);
}

// From here to the release, tmpUl and tmpLr hold the place the range would land on, while the
// selection goes on naming the source. endDrag depends on that: it reads the source from the
// selection and the destination from these two.
void SheetView::setupDrag(CellAddress, CellAddress, CellAddress onTopOf, Qt::KeyboardModifiers withEvent,
                          int fromRuler) {
    if (!theSheet) return;
    dragType = dragKindFor(withEvent) == kDragMove ? kDragMove : kDragCopy;
    setCursor(dragType == kDragMove ? Qt::ClosedHandCursor : Qt::DragCopyCursor);
    getCurrentRange(tmpUl, tmpLr);
    tmpUl = plainAddress(tmpUl);
    tmpLr = plainAddress(tmpLr);
    sortRange(tmpUl, tmpLr);
    rcDrag = fromRuler;
    if (rcDrag == 1) {
        tmpUl = makeAddress(0, colOfAddress(tmpUl));
        tmpLr = makeAddress(maxCoord, colOfAddress(tmpLr));
    } else if (rcDrag == 2) {
        tmpUl = makeAddress(rowOfAddress(tmpUl), 0);
        tmpLr = makeAddress(rowOfAddress(tmpLr), maxCoord);
    } else if (!cellInRange(plainAddress(onTopOf), tmpUl, tmpLr)) {
        // Refused: the gesture sweeps from the selection's first cell.
        unsetCursor();
        setupSelect(tmpUl, onTopOf, onTopOf);
        dragType = kDragRefused;
        return;
    }
    pinDragCell(onTopOf);
    // The image has to be painted while tmpUl and tmpLr still name the source cells; the shift
    // below turns them into the destination.
    buildWindow(tmpUl, tmpLr);
    // Kept apart because the first shift overwrites tmpUl; measured from the new tmpUl, the second
    // step would be zero. A range of rows 2 to 4 grabbed at row 3 becomes rows 3 to 5: its first
    // cell goes to the cell under the pointer.
    const CellAddress from = tmpUl;
    tmpUl = shiftedTo(tmpUl, from, onTopOf);
    tmpLr = shiftedTo(tmpLr, from, onTopOf);
    VRect r;
    theSheet->getRectForCell(&r, onTopOf);
    scrollRectToVisible(r);
    drawDragImage();
}

void SheetView::nextDrag(CellAddress cell) {
    if (!theSheet) return;
    hideDragImage();
    pinDragCell(cell);
    // The step is measured from where the range stands now, not from the press, so tmpUl lands on
    // the pointer's cell at each call.
    const CellAddress from = tmpUl;
    tmpUl = shiftedTo(tmpUl, from, cell);
    tmpLr = shiftedTo(tmpLr, from, cell);
    VRect r;
    theSheet->getRectForCell(&r, cell);
    scrollRectToVisible(VRect{r.x, r.y, r.width + 1, r.height + 1});
    drawDragImage();
}

// No undo step is needed here, because the cells themselves are changed only in endDrag.
void SheetView::cancelDrag() {
    // What is left of the gesture is a sweep from the dragged range's
    // first cell, and ending it puts back the selection as it is.
    dragType = kDragRefused;
    oldUl = upperLeft;
    oldLr = lowerRight;
    downIn = tmpUl;
    unsetCursor();
    endDragImage();
    cleanupWindow();
}

void SheetView::endDrag(CellAddress, CellAddress cell, Qt::KeyboardModifiers, bool) {
    if (!theSheet) return;
    endDragImage();
    pinDragCell(cell);
    // Both corners are measured from the same tmpUl, so the destination starts at the release cell
    // and keeps the size it had during the drag.
    CellAddress to1 = shiftedTo(tmpUl, tmpUl, cell);
    CellAddress to2 = shiftedTo(tmpLr, tmpUl, cell);
    CellAddress from1, from2;
    getCurrentRange(from1, from2);
    from1 = plainAddress(from1);
    from2 = plainAddress(from2);
    if (rcDrag == 1) {
        from1 = makeAddress(0, colOfAddress(from1));
        from2 = makeAddress(maxCoord, colOfAddress(from2));
    } else if (rcDrag == 2) {
        from1 = makeAddress(rowOfAddress(from1), 0);
        from2 = makeAddress(rowOfAddress(from2), maxCoord);
    }
    sortRange(from1, from2);
    sortRange(to1, to2);
    // A destination pushed past the sheet's far edge was cut there; only as
    // much of the source as fits goes, so that no cell falls off the sheet.
    from2 = makeAddress(
        static_cast<std::uint32_t>(rowOfAddress(from1) + std::min(rowOfAddress(to2) - rowOfAddress(to1),
                                                                  rowOfAddress(from2) - rowOfAddress(from1))),
        static_cast<std::uint32_t>(colOfAddress(from1) + std::min(colOfAddress(to2) - colOfAddress(to1),
                                                                  colOfAddress(from2) - colOfAddress(from1))));

    // Has to come before the move or copy: it is the record of the cells about to be overwritten,
    // and both undo steps below depend on it.
    ByteBuffer snapshot = takeRangeSnapshot(*theSheet, to1, to2);
    if (dragType == kDragMove) {
        // Undoing a move takes two things: the cells go back to the source, and the destination
        // gets its former contents again from the snapshot. Without an undo manager the move still
        // happens, but cannot be undone.
        if (undoManager)
            fileUndoGroup(*undoManager, "Undo Drag Move", "Redo Drag Move",
                          [this, to1, to2, from1, from2, snapshot = std::move(snapshot)] {
                              moveRange(to1, to2, from1, from2, snapshot);
                          });
        theSheet->moveRange(from1, from2, to1, to2);
    } else {
        // A copy leaves its source alone, so undoing it only has to restore the destination. The
        // step names the sheet by its key and goes through the workbook, not through this view.
        if (undoManager && wrkbookMgr) {
            WorkbookMgr* book = wrkbookMgr;
            const std::uint16_t key = theSheet->sheetKey;
            fileUndoGroup(*undoManager, "Undo Drag Copy", "Redo Drag Copy",
                          [book, to1, to2, key, from1, from2, snapshot = std::move(snapshot)] {
                              book->restoreRange(to1, to2, key, from1, from2, -1, snapshot, "Undo Drag Copy",
                                                 "Redo Drag Copy");
                          });
        }
        theSheet->copyRangeTo(from1, from2, to1, to2);
    }
    // The cells were moved or copied down to maxCoord, but the new selection has to end at the
    // last row the sheet really has; the next line does the same for columns.
    if (rcDrag == 1) to2 = makeAddress(static_cast<std::uint32_t>(totalRows() - 1), colOfAddress(to2));
    if (rcDrag == 2) to2 = makeAddress(rowOfAddress(to2), static_cast<std::uint32_t>(totalColumns() - 1));
    setRange(to1, to2, CellAddress::none(), 0);
    unsetCursor();
    cleanupWindow();
    update();
}

// Carries a move back, then fills the area it leaves with data, the contents that area had before.
// While undoing or redoing it first files its own reverse, with the corners exchanged, so undo and
// redo can alternate without end. Called at another time it files nothing.
void SheetView::moveRange(CellAddress from1, CellAddress from2, CellAddress to1, CellAddress to2,
                          const ByteBuffer& data) {
    if (!theSheet) return;
    const bool replaying = inUndo || (undoManager && (undoManager->isUndoing() || undoManager->isRedoing()));
    if (replaying && undoManager) {
        // Taken before the move overwrites these cells, and under another pasteboard name than the
        // one that carries data below.
        ByteBuffer present = takeRangeSnapshot(*theSheet, to1, to2, kUndoPboardName2);
        fileUndoGroup(*undoManager, "Undo Move Range", "Redo Move Range",
                      [this, from1, from2, to1, to2, present = std::move(present)] {
                          moveRange(to1, to2, from1, from2, present);
                      });
    }
    theSheet->moveRange(from1, from2, to1, to2);
    // pasteRangeFrom reads from a pasteboard, so the saved bytes travel on a named one, apart from
    // the null board that the Paste command passes.
    Pasteboard& board = Pasteboard::named(kUndoPboardName);
    board.declareTypes({TbCellPboardType});
    board.setData(data, TbCellPboardType);
    // Must follow the move: pasted earlier, the old contents would overwrite the cells that are
    // still to be moved.
    pasteRangeFrom(*theSheet, from1, from2, &board);
    board.releaseGlobally();
    displayRange(from1, from2);
    setRange(to1, to2, CellAddress::none(), 0);
    update();
}

// Paints the range once, from its top left corner, and no larger than the visible area. A range of
// 300.4 by 5000 in a view of 800 by 600 gives an image of 301 by 600. The lower limit of 1 keeps
// QImage from being null.
void SheetView::buildWindow(CellAddress first, CellAddress second) {
    if (!theSheet) return;
    if (!dpsc) createDrawingObjects();
    VRect r;
    theSheet->getRectForRange(&r, first, second);
    const VRect visible = visibleRect();
    tmpWindowSize.width = static_cast<float>(std::max(1.0, std::min(r.width, visible.width)));
    tmpWindowSize.height = static_cast<float>(std::max(1.0, std::min(r.height, visible.height)));
    tmpWindow = std::make_unique<QImage>(static_cast<int>(std::ceil(tmpWindowSize.width)),
                                         static_cast<int>(std::ceil(tmpWindowSize.height)),
                                         QImage::Format_ARGB32_Premultiplied);
    tmpWindow->fill(Qt::white);
    QPainter painter(tmpWindow.get());
    // Puts the range's corner at the image's origin, so drawSelf can go on working in sheet
    // coordinates.
    painter.translate(-r.x, -r.y);
    PainterContext context(&painter, true);
    context.setFocusFlipped(true);
    CurrentContextScope scope(&context);
    drawSelf(VRect{r.x, r.y, tmpWindowSize.width, tmpWindowSize.height}, 0, -1);
    // Flushed while the scope, the context and the painter still exist; all three end with this
    // function.
    dpsc->flush();
}

void SheetView::cleanupWindow() { tmpWindow.reset(); }

void SheetView::drawDragImage() {
    InstanceOverlay* overlay = dragOverlay();
    if (!overlay || !tmpWindow || !theSheet) return;
    VRect r;
    theSheet->getRectForRange(&r, tmpUl, tmpLr);
    overlay->begin();
    QPainter painter(&overlay->layer());
    // The layer is painted in the coordinates of the overlay's parent. mapTo needs an ancestor of
    // this view, which that parent is, since dragOverlay searches only the children of ancestors.
    painter.translate(mapTo(overlay->parentWidget(), QPoint(0, 0)));
    const VRect visible = visibleRect();
    // Keeps an image that hangs over the edge of the visible part from being painted over
    // neighbouring widgets.
    painter.setClipRect(QRectF(visible.x, visible.y, visible.width, visible.height));
    painter.setOpacity(kDissolve);
    painter.drawImage(QPointF(r.x, r.y), *tmpWindow);
    painter.setOpacity(1.0);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    // The outline follows the whole range, while the image inside it may show only the part that
    // buildWindow had room for.
    painter.drawRect(QRectF(r.x, r.y, std::min(r.width, kMaxFrame), std::min(r.height, kMaxFrame)));
    painter.end();
    overlay->showAll();
}

void SheetView::hideDragImage() {
    InstanceOverlay* overlay = dragOverlay();
    if (!overlay || !overlay->isActive()) return;
    // The layer stays up until the drag ends, so that the cells under it
    // are not painted again while the pointer moves.
    overlay->layer().fill(Qt::transparent);
    overlay->update();
}

void SheetView::endDragImage() {
    if (InstanceOverlay* overlay = dragOverlay()) overlay->clear();
}

}  // namespace vorn
