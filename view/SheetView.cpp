// Set-up, state and redisplay of the sheet view.

#include "view/SheetView.h"

#include "engine/AddressMoves.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "platform/dps/PostScriptFonts.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainter.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Moves each edge outwards by the given amount, so the extents grow by twice that: a 10 by 10
// rectangle at (5, 5) grown by 1 becomes 12 by 12 at (4, 4).
VRect grown(const VRect& r, double by) { return VRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Rectangles that don't meet give a negative extent, not an empty rectangle at zero: x spans 0 to
// 10 and 20 to 30 yield x = 20 and width = -10. Callers have to test the extents before they use
// the result.
VRect intersection(const VRect& a, const VRect& b) {
    const double x0 = std::max(a.minX(), b.minX());
    const double y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX());
    const double y1 = std::min(a.maxY(), b.maxY());
    return VRect{x0, y0, x1 - x0, y1 - y0};
}

// Shared edges count as inside, so a rectangle contains itself.
bool containsRect(const VRect& outer, const VRect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// A widget's size is bounded; a sheet larger than that shows its first part.
int widgetExtent(std::int64_t points) {
    // The clamp works on 64 bits and comes before the cast, so a huge extent can't wrap round in
    // an int. Zero and negative extents become 1.
    return static_cast<int>(std::clamp<std::int64_t>(points, 1, QWIDGETSIZE_MAX));
}

// Null means there is nothing to scroll, and the scroll methods then return without doing
// anything. A scroller that is null or of another type falls through to the parent search.
QScrollArea* scrollAreaOf(QWidget* scroller, QWidget* view) {
    if (auto* area = qobject_cast<QScrollArea*>(scroller)) return area;
    // A view placed in a plain scroll area: its parent is the viewport.
    QWidget* viewport = view->parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

} // namespace

SheetView::SheetView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // The sheet painter covers every pixel it is asked for; letting the
    // widget stack clear them first costs a whole extra fill a frame.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The callbacks hold this view's pointer. Their handles are therefore kept in undoObservers_,
    // which the destructor clears.
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {"MiscWillUndo", "MiscWillRedo"})
        undoObservers_.push_back(center.observe(name, nullptr, [this](const Notification&) { regUndo(); }));
    for (const char* name : {"MiscDidUndo", "MiscDidRedo"})
        undoObservers_.push_back(center.observe(name, nullptr, [this](const Notification&) { unregUndo(); }));
}

SheetView::~SheetView() {
    // While the field lies over a cell it is our child; hand it back so the
    // window that owns it does not lose it with us.
    if (editorOnSheet && field) field->removeFromSuperview();
    // From here on no notification may reach the callbacks, since they write to members of this
    // view.
    undoObservers_.clear();
    fieldObservers_.clear();
    // Another view may have taken over the sheet in the meantime; its link must stay as it is.
    if (theSheet && theSheet->sheetView == this) theSheet->setSheetView(nullptr);
}

// inUndo is a flag and not a counter: it is 1 from the "Will" notification of an undo or redo
// until the next "Did" one.
void SheetView::regUndo() { inUndo = 1; }
void SheetView::unregUndo() { inUndo = 0; }

void SheetView::setScroller(QWidget* scroll) { scroller = scroll; }

// Can be called again to show another sheet. The same entry field keeps its observers, so they
// aren't registered twice; a different or null field drops them first, and a null one leaves the
// view without a field.
SheetView* SheetView::setCellNum(QWidget* cellNumField, WorkbookMgr* theMgr, TbEditView* entryField, Sheet* sheet,
                                 QWidget* modeNameField) {
    cellNum = cellNumField;
    if (text && text != entryField) {
        fieldObservers_.clear();
        text = nullptr;
        field = nullptr;
    }
    if (!text && entryField) {
        text = entryField;
        field = entryField;
        auto& center = NotificationCenter::defaultCenter();
        fieldObservers_.push_back(center.observe("EditorInFormulaMode", static_cast<const void*>(entryField),
                                                 [this](const Notification&) { beginFormulaEdit(); }));
        fieldObservers_.push_back(center.observe("EditorExitingFormulaMode", static_cast<const void*>(entryField),
                                                 [this](const Notification&) { endFormulaEdit(); }));
    }
    // A sheet that is no longer shown keeps no view: nothing may call back
    // into a view that shows another sheet.
    if (theSheet && theSheet != sheet && theSheet->sheetView == this) theSheet->setSheetView(nullptr);
    theSheet = sheet;
    if (theSheet) theSheet->setSheetView(this);
    // A graph number has meaning within one sheet, so the selection can't be carried over to the
    // sheet now shown.
    selectedGraph = -1;
    wrkbookMgr = theMgr;
    undoManager = theMgr ? &theMgr->undoMgr() : nullptr;
    modeName = modeNameField;
    wireField();
    if (theSheet) resize(widgetExtent(theSheet->totalWidth() + 1), widgetExtent(theSheet->totalHeight() + 1));
    return this;
}

TbEditView* SheetView::theSheetEditField() const { return editorOnSheet ? field : nullptr; }

int SheetView::totalRows() const { return theSheet ? theSheet->getGlobalFormat()->numRows : 0; }
int SheetView::totalColumns() const { return theSheet ? theSheet->getGlobalFormat()->numCols : 0; }

CellAddress SheetView::corner() const {
    if (!theSheet) return CellAddress::none();
    const VRect visible = visibleRect();
    return theSheet->pointToAddress(VPoint{visible.x, visible.y});
}

// Without a selected range both ends are the current cell, which may itself be none; callers have
// to allow for that.
void SheetView::getCurrentRange(CellAddress& start, CellAddress& end) const {
    if (!upperLeft.isNone() && !lowerRight.isNone()) {
        start = upperLeft;
        end = lowerRight;
    } else {
        start = address;
        end = address;
    }
}

void SheetView::selectAll(QObject*) {
    if (!theSheet) return;
    const CellAddress first = makeAddress(0, 0);
    // With no rows or columns the count less one would be -1, which turns into a huge number as an
    // unsigned coordinate. The lower bound of 0 makes the selection A1 instead.
    const CellAddress last = makeAddress(static_cast<std::uint32_t>(std::max(totalRows() - 1, 0)),
                                         static_cast<std::uint32_t>(std::max(totalColumns() - 1, 0)));
    setupSelect(first, last, last);
    downIn = CellAddress::none();
    endSelection(first, last, Qt::NoModifier, false);
}

void SheetView::beginFormulaEdit() {
    // A repeated call must not touch editSheet: it keeps the sheet on which the formula was begun,
    // even when the view has since been switched to another.
    if (formulaEditMode) return;
    editSheet = theSheet;
    formulaEditMode = 1;
    // Clicks on the sheet now pick references and must leave the keyboard
    // with the entry field.
    setFocusPolicy(Qt::NoFocus);
}

// Needs no matching beginFormulaEdit: it puts back the resting values, among them the focus policy
// set in the constructor.
void SheetView::endFormulaEdit() {
    formulaEditMode = 0;
    editSheet = nullptr;
    setFocusPolicy(Qt::StrongFocus);
}

void SheetView::setOtherEditing(bool flag) { otherEditingFormula = flag ? 1 : 0; }

bool SheetView::acceptsFirstResponder() const { return !fieldEditsFormula(); }

// The refusal applies to the view itself while a formula is being typed; another widget gets the
// focus regardless.
void SheetView::makeFirstResponder(QWidget* responder) {
    if (!responder) return;
    if (responder == this && !acceptsFirstResponder()) return;
    responder->setFocus(Qt::OtherFocusReason);
}

// ---- Drawing -------------------------------------------------------------

void SheetView::paintEvent(QPaintEvent* event) {
    // The drawing objects are made at the first paint. drawSelf gives up without dpsc, so this has
    // to come before drawRect.
    if (!dpsc) createDrawingObjects();
    QPainter painter(this);
    PainterContext context(&painter, true);
    context.setFocusFlipped(true);
    // drawSelf finds its target through DrawingContext::current() and asks it whether it draws to
    // the screen. The scope must therefore be in place before drawRect and last until the flush.
    CurrentContextScope scope(&context);
    const QRect r = event->rect();
    // Without a sheet to draw nothing would cover what was shown before.
    if (!theSheet || !theSheet->cells.shouldDraw()) painter.fillRect(r, palette().brush(backgroundRole()));
    drawRect(VRect{double(r.x()), double(r.y()), double(r.width()), double(r.height())});
    dpsc->flush();
}

SheetView* SheetView::setGraphToDraw(int number) {
    graphToDraw = number;
    return this;
}

// The graph number set by setGraphToDraw serves one call. Resetting it to -1 afterwards makes the
// next paint draw everything again; direct callers of drawSelf pass their own number and leave
// this one alone.
void SheetView::drawRect(const VRect& rect) {
    drawSelf(rect, 1, graphToDraw);
    graphToDraw = -1;
}

// Draws the cells through drawSheet, then the frame of the current cell on top, since the cells
// would otherwise paint over it. Off screen, as in printing, neither highlight nor frame appears.
// mode decides about the highlighted range alone.
SheetView* SheetView::drawSelf(const VRect& rect, int mode, int onlyGraph) {
    DrawingContext* context = DrawingContext::current();
    const int onScreen = context && context->isDrawingToScreen() ? 1 : 0;
    if (rect.height < 0.1 || rect.width < 0.1 || !theSheet || !dpsc) return this;
    CellAddress ul = CellAddress::none();
    CellAddress lr = CellAddress::none();
    if (onScreen && mode) {
        // Without a highlighted range the current cell is passed as a range of one cell. If that
        // is none too, drawSheet gets no selection.
        ul = hlUl.isNone() ? address : hlUl;
        lr = hlUl.isNone() ? address : hlLr;
    }
    const int drawn = drawSheet(rect, ul, lr, selectedGraph, onlyGraph, onScreen, &theSheet->cells);
    if (drawn && !address.isNone() && onScreen) {
        VRect cell;
        theSheet->getRectForCell(&cell, address);
        // The frame reaches one point past the cell at the right and bottom. A 60 by 20 cell at
        // (100, 40) gets an outer frame of 61 by 21 there and an inner one of 59 by 19 at (101,
        // 41), which together make a double line.
        const VRect framed{cell.x, cell.y, cell.width + 1, cell.height + 1};
        if (!intersection(framed, rect).isEmpty()) {
            dpsc->setcolor(0);
            // A frame that sticks out of the painted rectangle is clipped to it, as the cells
            // outside aren't redrawn in this pass. gsave and grestore hang on the same flag so
            // that they stay paired.
            const bool clipped = !containsRect(rect, framed);
            if (clipped) {
                dpsc->gsave();
                dpsc->rectclip(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
            }
            dpsc->framerect(float(framed.x), float(framed.y), float(framed.width), float(framed.height));
            dpsc->framerect(float(framed.x + 1), float(framed.y + 1), float(framed.width - 2),
                            float(framed.height - 2));
            if (clipped) dpsc->grestore();
            dpsc->flush();
        }
    }
    return this;
}

void SheetView::display() {
    // In an active window the field is left alone, so a redisplay doesn't replace text being typed
    // there.
    if (!isActiveWindow()) loadFieldFromCurrentCell();
    if (scroller)
        scroller->update();
    else
        update();
}

VRect SheetView::visibleRect() const {
    QRect visible = rect();
    // The parent's origin, mapped into the view, is the scroll offset. With the view moved up by
    // 300 in a 400 by 200 viewport, the mapped rectangle is (0, 300) with size 400 by 200, which
    // is then cut to the view's own bounds.
    if (const QWidget* parent = parentWidget()) visible &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
    return VRect{double(visible.x()), double(visible.y()), double(visible.width()), double(visible.height())};
}

void SheetView::setNeedsDisplayInRect(const VRect& r) {
    // Rounds outwards, so that pixels covered in part are repainted too: a span from 10.4 to 20.2
    // marks 10 to 21.
    const double x0 = std::floor(r.x);
    const double y0 = std::floor(r.y);
    const double x1 = std::ceil(r.maxX());
    const double y1 = std::ceil(r.maxY());
    const QRect marked = QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)) & rect();
    if (!marked.isEmpty()) update(marked);
}

void SheetView::scrollRectToVisible(const VRect& r) {
    QScrollArea* area = scrollAreaOf(scroller, this);
    if (!area) return;
    // ensureVisible takes a point and margins round it, so the rectangle is passed as its centre
    // and half its extents: x = 100 with width 60 becomes 130 with a margin of 30.
    const int halfW = int(r.width / 2);
    const int halfH = int(r.height / 2);
    area->ensureVisible(int(r.x) + halfW, int(r.y) + halfH, halfW, halfH);
}

// The scroll bars limit the values to their own range, so a point past the end scrolls as far as
// the sheet goes.
void SheetView::scrollPoint(const VPoint& point) {
    QScrollArea* area = scrollAreaOf(scroller, this);
    if (!area) return;
    area->horizontalScrollBar()->setValue(int(point.x));
    area->verticalScrollBar()->setValue(int(point.y));
}

// Stores the new highlight and marks for painting the cells whose look may have changed. Painting
// comes later, when drawSelf reads hlUl and hlLr, so marking too little would leave stale
// highlight on the screen. The corners may be given in any order.
void SheetView::doHighlight(CellAddress newUl, CellAddress newLr) {
    const CellAddress oldUl_ = hlUl;
    const CellAddress oldLr_ = hlLr;
    sortRange(newUl, newLr);
    hlUl = newUl;
    hlLr = newLr;
    if (oldUl_ == newUl && oldLr_ == newLr) return;
    // Nothing was highlighted before, so there is no old range to clean up.
    if (oldUl_.isNone() || oldLr_.isNone()) {
        quickDisplayRange(newUl, newLr);
        return;
    }
    const auto row = [](CellAddress a) { return rowOfAddress(a); };
    const auto col = [](CellAddress a) { return colOfAddress(a); };
    if (oldUl_ == newUl) {
        // A sweep moving its far corner: only the strips that gained or lost
        // the highlight.
        const std::uint32_t r0 = std::min(row(oldLr_), row(newLr));
        const std::uint32_t r1 = std::max(row(oldLr_), row(newLr));
        const std::uint32_t c0 = std::min(col(oldLr_), col(newLr));
        const std::uint32_t c1 = std::max(col(oldLr_), col(newLr));
        // Going from B2:D5 to B2:F4, the columns differ between D and F and the rows between 4 and
        // 5. This marks D2:F5 and the next line B4:F5. Both strips run to the larger of the old
        // and new ends, so lost cells are covered as well as gained ones.
        if (c0 != c1) quickDisplayRange(makeAddress(row(newUl), c0), makeAddress(r1, c1));
        if (r0 != r1) quickDisplayRange(makeAddress(r0, col(newUl)), makeAddress(r1, c1));
    } else if (oldLr_ == newLr) {
        const std::uint32_t r0 = std::min(row(oldUl_), row(newUl));
        const std::uint32_t r1 = std::max(row(oldUl_), row(newUl));
        const std::uint32_t c0 = std::min(col(oldUl_), col(newUl));
        const std::uint32_t c1 = std::max(col(oldUl_), col(newUl));
        // The mirror case, with the near corner moving: from B2:F6 to D3:F6 this marks B2:D6 and
        // the next line B2:F3. The strips start at the smaller of the old and new corners.
        if (c0 != c1) quickDisplayRange(makeAddress(r0, c0), makeAddress(row(newLr), c1));
        if (r0 != r1) quickDisplayRange(makeAddress(r0, c0), makeAddress(r1, col(newLr)));
    } else {
        // With neither corner kept, a range that holds the other one covers both. Ranges that
        // overlap in part or lie apart are marked one after the other.
        const bool newHoldsOld = row(newUl) <= row(oldUl_) && col(newUl) <= col(oldUl_) &&
                                 row(newLr) >= row(oldLr_) && col(newLr) >= col(oldLr_);
        const bool oldHoldsNew = row(oldUl_) <= row(newUl) && col(oldUl_) <= col(newUl) &&
                                 row(oldLr_) >= row(newLr) && col(oldLr_) >= col(newLr);
        if (newHoldsOld) {
            quickDisplayRange(newUl, newLr);
        } else if (oldHoldsNew) {
            quickDisplayRange(oldUl_, oldLr_);
        } else {
            quickDisplayRange(oldUl_, oldLr_);
            quickDisplayRange(newUl, newLr);
        }
    }
}

void SheetView::quickDisplayRange(CellAddress first, CellAddress second) {
    VRect ignored;
    quickDisplayRangeGetRect(first, second, &ignored);
}

// getRect receives the whole range with its margin, even when it is scrolled out of sight; for a
// missing sheet or address it stays untouched. The margin of one point takes in the current cell's
// frame, which reaches past the cell. Only the visible part is marked.
void SheetView::quickDisplayRangeGetRect(CellAddress first, CellAddress second, VRect* getRect) {
    if (!theSheet || first.isNone() || second.isNone()) return;
    sortRange(first, second);
    VRect range;
    theSheet->getRectForRange(&range, first, second);
    const VRect wide = grown(range, 1);
    if (getRect) *getRect = wide;
    const VRect shown = intersection(wide, visibleRect());
    if (shown.width > 0 && shown.height > 0) setNeedsDisplayInRect(shown);
}

// Works on the spill rectangle rather than the cell's own, so text running over into neighbouring
// cells is redrawn with it.
void SheetView::quickDisplayAddress(CellAddress cell, VRect* getRect) {
    if (!theSheet || cell.isNone()) return;
    VRect spill;
    theSheet->getSpillRectForCell(&spill, cell);
    const VRect wide = grown(spill, 1);
    const VRect shown = intersection(wide, visibleRect());
    if (shown.width > 0 && shown.height > 0) setNeedsDisplayInRect(shown);
    if (getRect) *getRect = wide;
}

// Marks the cell's row across the visible width, because a changed value can alter how far text
// spills along the row. The extra point of height takes in the lower line of the current cell's
// frame.
void SheetView::displayAddress(CellAddress cell) {
    if (!theSheet || cell.isNone()) return;
    VRect band;
    theSheet->getRectForCell(&band, cell);
    const VRect visible = visibleRect();
    band.height += 1;
    band.x = visible.x;
    band.width = visible.width;
    const VRect shown = intersection(band, visible);
    if (shown.width > 0 && shown.height > 0) setNeedsDisplayInRect(shown);
}

SheetView* SheetView::displayRange(CellAddress first, CellAddress second) {
    if (!theSheet || first.isNone() || second.isNone()) return this;
    sortRange(first, second);
    VRect rows;
    theSheet->getRectForRange(&rows, first, second);
    // Full view width for the same reason as in displayAddress. One point is added above and
    // below: rows from y = 40 with height 60 mark 39 to 101.
    setNeedsDisplayInRect(VRect{0, rows.y - 1, double(width()), rows.height + 2});
    return this;
}

// For callers that have changed a cell: its row is redrawn, and the field is reloaded if the cell
// is the current one. None stands for no particular cell and at most reloads the field.
SheetView* SheetView::drawVornCell(CellAddress cell) {
    if (cell.isNone()) {
        if (inputMode_ != 0 || editorOnSheet) loadFieldAndSelectAll();
        return this;
    }
    displayAddress(cell);
    if (cell == address) {
        loadFieldFromCurrentCell();
        if (editorOnSheet) makeFirstResponder(this);
    }
    return this;
}

// A given range must point to two addresses, its corners; null reloads the field and redraws
// nothing.
SheetView* SheetView::drawVornRange(const CellAddress* range) {
    loadFieldFromCurrentCell();
    if (range) displayRange(range[0], range[1]);
    return this;
}

bool SheetView::fitsSheet() const {
    if (!theSheet) return true;
    // Set up, the view is a point smaller than changedSizes makes it.
    return std::abs(width() - widgetExtent(theSheet->totalWidth() + 2)) <= 1 &&
           std::abs(height() - widgetExtent(theSheet->totalHeight() + 2)) <= 1;
}

// Brings the view in line with a changed sheet extent. The steps build on each other: the size
// first, then a current cell that exists and shows, and after that the field's place and the
// scrolling, which both use that cell.
SheetView* SheetView::changedSizes() {
    if (!theSheet) return this;
    resize(widgetExtent(theSheet->totalWidth() + 2), widgetExtent(theSheet->totalHeight() + 2));
    // The comparison is made in signed 64 bits, as coordinates are unsigned and the totals are
    // int. None counts as outside, so an unset home falls back to A1.
    const auto outside = [this](CellAddress a) {
        return a.isNone() || std::int64_t(rowOfAddress(a)) >= totalRows() ||
               std::int64_t(colOfAddress(a)) >= totalColumns();
    };
    // Selecting a cell beyond the sheet would grow the sheet again: fall
    // back to home only when the sheet still covers it.
    const auto fallBack = [&]() {
        const CellAddress to = outside(home) ? makeAddress(0, 0) : home;
        setRange(to, to, CellAddress::none(), 0);
    };
    if (!upperLeft.isNone() && outside(lowerRight)) fallBack();
    // address is read afresh here, since the fallback for the range may already have moved it.
    if (!address.isNone() && outside(address)) fallBack();
    if (!address.isNone() && (rowHidden(rowOfAddress(address)) || columnHidden(colOfAddress(address)))) {
        // Looks for a shown cell upwards and then to the left: with rows 4 to 6 hidden, row 6
        // becomes row 3. The search stops at 0 even if that row or column is hidden.
        std::int64_t row = rowOfAddress(address);
        std::int64_t col = colOfAddress(address);
        while (row > 0 && rowHidden(row)) --row;
        while (col > 0 && columnHidden(col)) --col;
        const CellAddress to = makeAddress(std::uint32_t(row), std::uint32_t(col));
        setRange(to, to, CellAddress::none(), 0);
    }
    if (editorOnSheet && !address.isNone() && inputMode_ == 0) placeFieldOverCurrentCell();
    if (!address.isNone()) {
        VRect cell;
        theSheet->getRectForCell(&cell, address);
        scrollRectToVisible(VRect{cell.x, cell.y, cell.width + 1, cell.height + 1});
    }
    if (field) {
        // The field over the cell writes in the cell's font; above the sheet
        // in the user's font.
        const pFont* font = editorOnSheet && !address.isNone() ? theSheet->cells.fontForCell(address) : nullptr;
        // Without a font for the cell, or with the field above the sheet, Helvetica 12 is used.
        field->setFont(font ? postScriptQFont(font->getName(), font->getSize(), true)
                            : postScriptQFont("Helvetica", 12.0, true));
    }
    update();
    return this;
}

bool SheetView::rowHidden(std::int64_t row) const {
    // Numbers outside the sheet's coordinates count as not hidden. The check also keeps the cast
    // to int below within range.
    if (!theSheet || row < 0 || row > maxCoord) return false;
    return theSheet->cells.rowSizes().isHidden(int(row)) != 0;
}

bool SheetView::columnHidden(std::int64_t column) const {
    if (!theSheet || column < 0 || column > maxCoord) return false;
    return theSheet->cells.columnSizes().isHidden(int(column)) != 0;
}

// ---- Events --------------------------------------------------------------

void SheetView::keyPressEvent(QKeyEvent* event) {
    // Keys the sheet has no use for go on to the window.
    const bool graphDelete = selectedGraph != -1 && event->key() == Qt::Key_Backspace;
    // Backspace with a graph selected is kept even if it has no motion code. For other keys the
    // base class ignores the event, which lets Qt pass it on to the parent.
    if (!graphDelete && eventToCode(event, rangeSelected()) == kMotionIgnore) return QWidget::keyPressEvent(event);
    keyDown(event);
    event->accept();
}

void SheetView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    mouseDown(event);
}

void SheetView::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports no button of its own, so the held buttons are tested. Moves without the
    // left one are no drag.
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    mouseDragged(event);
}

void SheetView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release of the left button ends what mouseDown began; letting go of another one
    // during a sweep leaves it running.
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    mouseUp(event);
}

// Tab is a cell motion, never a move of the keyboard focus.
bool SheetView::focusNextPrevChild(bool) { return false; }

}  // namespace vorn
