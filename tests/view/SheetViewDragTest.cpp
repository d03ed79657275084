// Moving and copying the selected range by dragging it with Meta (or
// Ctrl+Alt) or Alt held, and the undo of both.

#include "SheetViewTestSupport.h"

#include "engine/Sheet.h"
#include "view/InstanceOverlay.h"
#include "workbook/WorkbookMgr.h"

#include <QMouseEvent>
#include <QTest>

namespace vorn {

class SheetViewDragTest : public SheetViewFixture {
protected:
    InstanceOverlay* overlay = new InstanceOverlay(window.get());

    void put(CellAddress cell, const char* text) { sheet->setCellString(text, cell, 0, nullptr, nullptr, 0, 0); }
    std::string input(CellAddress cell) { return sheet->getCellString(cell); }
    void select(CellAddress ul, CellAddress lr) { view->setRange(ul, lr, CellAddress::none(), 0); }

    QMouseEvent event(QEvent::Type type, CellAddress cell, Qt::KeyboardModifiers keys) {
        const QPointF p = centreOf(cell);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        return QMouseEvent(type, p, view->mapToGlobal(p), Qt::LeftButton, held, keys);
    }
    void press(CellAddress cell, Qt::KeyboardModifiers keys) {
        QMouseEvent e = event(QEvent::MouseButtonPress, cell, keys);
        view->mouseDown(&e);
    }
    void move(CellAddress cell, Qt::KeyboardModifiers keys) {
        QMouseEvent e = event(QEvent::MouseMove, cell, keys);
        view->mouseDragged(&e);
    }
    void release(CellAddress cell, Qt::KeyboardModifiers keys) {
        QMouseEvent e = event(QEvent::MouseButtonRelease, cell, keys);
        view->mouseUp(&e);
    }
    // B2:C3 with a formula into it from A1 and one inside it, and a cell
    // where the block lands when dropped at D4.
    void fillBlock() {
        put(at(1, 1), "5");
        put(at(2, 2), "=B2*2");
        put(at(0, 0), "=B2+C3");
        put(at(4, 4), "dest");
        select(at(1, 1), at(2, 2));
    }
};

TEST_F(SheetViewDragTest, MoveDragsAndItsUndoRestoreTheOverwrittenDestination) {
    const Qt::KeyboardModifiers moves[] = {Qt::MetaModifier, Qt::ControlModifier | Qt::AltModifier};
    for (const Qt::KeyboardModifiers keys : moves) {
        fillBlock();
        // Reads the cell the block lands on, and a range the move cuts.
        put(at(8, 0), "=E5");
        put(at(9, 0), "=SUM(B3:E5)");
        press(at(1, 1), keys);
        ASSERT_EQ(view->currentDragType(), kDragMove);
        move(at(2, 2), keys);
        move(at(3, 3), keys);
        release(at(3, 3), keys);
        EXPECT_EQ(input(at(3, 3)), "5");
        EXPECT_EQ(input(at(4, 4)), "=D4*2");
        EXPECT_EQ(input(at(0, 0)), "=D4+E5");
        EXPECT_EQ(input(at(1, 1)), "");
        EXPECT_EQ(view->upperLeftCorner(), at(3, 3));
        EXPECT_EQ(view->lowerRightCorner(), at(4, 4));
        EXPECT_FALSE(overlay->isActive());
        ASSERT_EQ(book->undoMgr().undoName(), "Undo Drag Move");

        book->undoMgr().undo();
        EXPECT_EQ(input(at(1, 1)), "5");
        EXPECT_EQ(input(at(2, 2)), "=B2*2");
        EXPECT_EQ(input(at(0, 0)), "=B2+C3");
        EXPECT_EQ(input(at(4, 4)), "dest");
        EXPECT_EQ(input(at(3, 3)), "");
        // Formulas the move rewrote read what they read before, as typed.
        EXPECT_EQ(input(at(8, 0)), "=E5");
        EXPECT_EQ(input(at(9, 0)), "=SUM(B3:E5)");
        sheet->doRecalc();
        EXPECT_EQ(sheet->cells.getCellNumber(at(9, 0)), 10);
        EXPECT_EQ(book->undoMgr().redoName(), "Redo Move Range");
        book->undoMgr().redo();
        EXPECT_EQ(input(at(3, 3)), "5");
        EXPECT_EQ(input(at(4, 4)), "=D4*2");
        book->undoMgr().undo();
        EXPECT_EQ(input(at(4, 4)), "dest");
        EXPECT_EQ(input(at(9, 0)), "=SUM(B3:E5)");
    }
}

TEST_F(SheetViewDragTest, AltAloneCopiesAndTheUndoRestoresTheDestination) {
    fillBlock();
    press(at(1, 1), Qt::AltModifier);
    ASSERT_EQ(view->currentDragType(), kDragCopy);
    move(at(3, 3), Qt::AltModifier);
    release(at(3, 3), Qt::AltModifier);
    EXPECT_EQ(input(at(1, 1)), "5");
    EXPECT_EQ(input(at(3, 3)), "5");
    EXPECT_EQ(input(at(4, 4)), input(at(2, 2)));  // the store's copy, as a copy of cells gives it
    ASSERT_EQ(book->undoMgr().undoName(), "Undo Drag Copy");
    book->undoMgr().undo();
    EXPECT_EQ(input(at(4, 4)), "dest");
    EXPECT_EQ(input(at(3, 3)), "");
    EXPECT_EQ(input(at(1, 1)), "5");
}

TEST_F(SheetViewDragTest, LettingGoOfTheModifierCancelsWithNoUndoRecord) {
    fillBlock();
    press(at(1, 1), Qt::MetaModifier);
    move(at(2, 2), Qt::MetaModifier);
    EXPECT_TRUE(overlay->isActive());
    move(at(3, 3), {});
    EXPECT_EQ(view->currentDragType(), kDragRefused);
    EXPECT_FALSE(overlay->isActive());
    release(at(3, 3), {});
    EXPECT_EQ(input(at(1, 1)), "5");
    EXPECT_EQ(input(at(4, 4)), "dest");
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    // The rest of the gesture was a sweep from where the block had got to.
    EXPECT_EQ(view->upperLeftCorner(), at(2, 2));
    EXPECT_EQ(view->lowerRightCorner(), at(3, 3));
}

TEST_F(SheetViewDragTest, APressOutsideTheSelectionIsRefusedAndSweeps) {
    fillBlock();
    press(at(5, 5), Qt::MetaModifier);
    EXPECT_EQ(view->currentDragType(), kDragRefused);
    move(at(6, 6), Qt::MetaModifier);
    release(at(6, 6), Qt::MetaModifier);
    EXPECT_EQ(input(at(1, 1)), "5");
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    EXPECT_EQ(view->upperLeftCorner(), at(1, 1));
    EXPECT_EQ(view->lowerRightCorner(), at(6, 6));
}

TEST_F(SheetViewDragTest, TheCellsAreNotRepaintedWhileTheImageMoves) {
    fillBlock();
    settle();
    press(at(1, 1), Qt::MetaModifier);
    ASSERT_NE(view->dragImage(), nullptr);
    settle();  // the picture under the layer is taken once, at the press
    for (std::uint32_t i = 2; i < 8; ++i) move(at(i, i), Qt::MetaModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->painted.isEmpty());
    EXPECT_TRUE(overlay->hasDrawing());
    release(at(7, 7), Qt::MetaModifier);
    EXPECT_EQ(input(at(7, 7)), "5");
}

TEST_F(SheetViewDragTest, ADropPastTheFarEdgeIsCutThereAndUndoes) {
    fillBlock();
    const auto edge = static_cast<std::uint32_t>(maxCoord);
    view->setupDrag(at(1, 1), at(1, 1), at(1, 1), Qt::MetaModifier, 0);
    view->endDrag(at(1, 1), at(edge, 3), Qt::MetaModifier, false);
    // Only the row that fits goes; the row that would fall off stays.
    EXPECT_EQ(input(at(edge, 3)), "5");
    EXPECT_NE(input(at(2, 2)), "");
    EXPECT_EQ(input(at(1, 1)), "");
    book->undoMgr().undo();
    EXPECT_EQ(input(at(1, 1)), "5");
    EXPECT_EQ(input(at(2, 2)), "=B2*2");
    EXPECT_EQ(input(at(edge, 3)), "");
}

}  // namespace vorn
