/*
 * Builds a small shown window around a new workbook and turns the workbook's change notices into
 * repaints of its sheet view, so that a test can see which region a change painted. The fixture
 * sets up fonts and drawing objects first, then the workbook, then the widgets and the listener,
 * and takes them down in reverse. Painted regions add up in the view until settle() empties them.
 */
#include "SheetViewTestSupport.h"

#include "engine/Sheet.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/MotionSettings.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace vorn {

void RecordingSheetView::paintEvent(QPaintEvent* event) {
    painted += event->region();
    SheetView::paintEvent(event);
}

// None of these handlers reads its first argument; the one view is told whatever that number is.
void ViewListener::sheetChanged(std::uint16_t) { view->update(); }
void ViewListener::redrawAll(std::uint16_t) { view->update(); }
void ViewListener::redrawRect(std::uint16_t, const VRect& rect) { view->setNeedsDisplayInRect(rect); }
void ViewListener::redrawRange(std::uint16_t, CellAddress start, CellAddress end) { view->displayRange(start, end); }
void ViewListener::sheetChangedSize(std::uint16_t) { view->changedSizes(); }
void ViewListener::updateLayers(std::uint16_t, int) { view->update(); }

SheetViewFixture::SheetViewFixture() {
    FontProvider::setCurrent(&fonts);
    createDrawingObjects();
    whatReturnDoes = 0;
    whatEnterDoes = 0;

    book = WorkbookMgr::initNew("Book");
    sheet = book->theSheet();
    window = std::make_unique<QWidget>();
    window->resize(640, 400);
    auto* layout = new QVBoxLayout(window.get());
    field = new TbEditView;
    field->setMyMgr(book.get());
    scroll = new QScrollArea;
    view = new RecordingSheetView;
    layout->addWidget(field);
    layout->addWidget(scroll);
    view->setScroller(scroll);
    view->setCellNum(nullptr, book.get(), field, sheet, nullptr);
    scroll->setWidget(view);
    listener.view = view;
    book->setListener(&listener);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    view->setRange(at(0, 0), at(0, 0), CellAddress::none(), 0);
    view->setFocus();
    // Showing the window has already painted the view, so this lets a test start with an empty
    // region.
    settle();
}

SheetViewFixture::~SheetViewFixture() {
    // The listener holds a plain pointer to the view, which goes with the window on the next line;
    // a notice sent after that would reach a deleted widget.
    book->setListener(nullptr);
    window.reset();
    book.reset();
    destroyDrawingObjects();
    FontProvider::setCurrent(nullptr);
}

void SheetViewFixture::settle() {
    // Pending updates are painted first, then the whole view, then whatever that queued; only
    // after that is the record cleared.
    QApplication::processEvents();
    view->repaint();
    QApplication::processEvents();
    view->painted = QRegion();
}

VRect SheetViewFixture::rectOf(CellAddress cell) const {
    VRect r;
    sheet->getRectForCell(&r, cell);
    return r;
}

QPoint SheetViewFixture::centreOf(CellAddress cell) const {
    const VRect r = rectOf(cell);
    return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
}

void SheetViewFixture::makeCurrent(CellAddress cell) { view->setRange(cell, cell, CellAddress::none(), 0); }

}  // namespace vorn
