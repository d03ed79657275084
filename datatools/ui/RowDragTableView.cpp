/*
 * Lets a press with Control lift a table row and a release over another row exchange their values.
 * The press stores the row in sourceRow_, which keeps moves and the release away from the base
 * class until endDrag sets it back to -1. paintedRow_ tells paintEvent which row to cover, while
 * grabOffset_ and imageTop_ tie the drag window to the mouse. The rows themselves stay where they
 * are; their values are swapped through the model's setData.
 */
#include "datatools/ui/RowDragTableView.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// On macOS Qt reports the Control key as MetaModifier and Command as ControlModifier, so
// ControlModifier alone does not count.
bool controlHeld(Qt::KeyboardModifiers m) {
    return (m & Qt::MetaModifier) || ((m & Qt::ControlModifier) && (m & Qt::AltModifier));
}

}  // namespace

RowDragTableView::RowDragTableView(QWidget* parent) : QTableView(parent) {
    // The label has no parent, which makes it a window of its own and leaves its deletion to the
    // destructor.
    dragWindow_ = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    dragWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
}

RowDragTableView::~RowDragTableView() { delete dragWindow_; }

QWidget* RowDragTableView::dragWindow() const { return dragWindow_; }

void RowDragTableView::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    // With fewer than two rows there is nothing to exchange, and rowAt gives -1 for a press below
    // the last row.
    if (!model() || model()->rowCount(rootIndex()) < 2 || !controlHeld(event->modifiers()) || row < 0 ||
        event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    clearSelection();
    sourceRow_ = row;
    paintedRow_ = row;
    imageTop_ = rowViewportPosition(row);
    // A press at y 47 on a row whose top is at 40 gives 7, and later moves keep the image's top 7
    // above the mouse.
    grabOffset_ = event->position().toPoint().y() - imageTop_;
    const QRect rowRect(0, imageTop_, viewport()->width(), rowHeight(row));
    dragWindow_->setPixmap(viewport()->grab(rowRect));
    dragWindow_->setFixedSize(rowRect.size());
    dragWindow_->move(viewport()->mapToGlobal(rowRect.topLeft()));
    dragWindow_->show();
    viewport()->update(rowRect);
}

// Keeps the image between the tops of the first and last rows. With ten rows of height 20 starting
// at 0 and an offset of 7, a mouse at 300 gives 293, which is held to 180. The model needs at
// least one row.
int RowDragTableView::clampedTop(int mouseY) const {
    const int rows = model()->rowCount(rootIndex());
    const int highest = rowViewportPosition(0);
    const int lowest = rowViewportPosition(rows - 1);
    return std::clamp(mouseY - grabOffset_, highest, lowest);
}

void RowDragTableView::mouseMoveEvent(QMouseEvent* event) {
    if (sourceRow_ < 0) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Only the vertical movement counts: the image keeps the row's x.
    imageTop_ = clampedTop(event->position().toPoint().y());
    dragWindow_->move(viewport()->mapToGlobal(QPoint(0, imageTop_)));
}

void RowDragTableView::mouseReleaseEvent(QMouseEvent* event) {
    if (sourceRow_ < 0) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    endDrag(event);
}

void RowDragTableView::endDrag(QMouseEvent* event) {
    imageTop_ = clampedTop(event->position().toPoint().y());
    const int source = sourceRow_;
    // Adding the offset back to the clamped top makes a release beyond the table count for an end
    // row: in the same example 180 + 7 is 187, which lies in row 9.
    const int target = rowAt(imageTop_ + grabOffset_);
    // Both row fields are reset before the model is touched, so a repaint or reset set off by
    // setData finds no drag in progress.
    sourceRow_ = -1;
    dragWindow_->hide();
    // The lifted row is painted back even when nothing is exchanged.
    paintedRow_ = -1;
    viewport()->update(QRect(0, rowViewportPosition(source), viewport()->width(), rowHeight(source)));
    if (target < 0 || target == source) return;
    exchangeRows(source, target);
    selectRow(target);
}

void RowDragTableView::exchangeRows(int source, int target) {
    QAbstractItemModel* m = model();
    if (!m) return;
    const int columns = m->columnCount(rootIndex());
    std::vector<QVariant> kept;
    // The source row is copied out first because the next loop overwrites it. Only values in the
    // exchange role are swapped.
    for (int c = 0; c < columns; ++c) kept.push_back(m->index(source, c, rootIndex()).data(exchangeRole_));
    for (int c = 0; c < columns; ++c)
        m->setData(m->index(source, c, rootIndex()), m->index(target, c, rootIndex()).data(exchangeRole_),
                   exchangeRole_);
    for (int c = 0; c < columns; ++c) m->setData(m->index(target, c, rootIndex()), kept[std::size_t(c)], exchangeRole_);
    viewport()->update();
}

void RowDragTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The model may have lost rows since the press, so the index is checked against the present
    // count.
    if (paintedRow_ < 0 || !model() || paintedRow_ >= model()->rowCount(rootIndex())) return;
    // The row looks lifted out of the table.
    QPainter painter(viewport());
    painter.fillRect(QRect(0, rowViewportPosition(paintedRow_), viewport()->width(), rowHeight(paintedRow_)),
                     palette().color(QPalette::Window));
}

// After a reset the old index may belong to another row, so no row stays covered.
void RowDragTableView::reset() {
    paintedRow_ = -1;
    QTableView::reset();
}

}  // namespace vorn
