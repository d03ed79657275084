/*
 * Keeps the slots in one flat list and turns mouse and drag events into changes of it. A press
 * picks a slot; then either enough movement starts a drag out, or the release runs the slot's
 * command. Incoming drags pass through dragOver, which previews, and dropAt, which fills the slot.
 * A move within one shelf is settled through draggedItem_, set before the drag loop starts and
 * cleared by dropAt once the old slot is emptied. Stored slot indexes hold only for the current
 * grid, so renewRows resets them.
 */
#include "app/toolbar/RyShelf2.h"

#include "support/TbMatrix.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QWindow>

namespace vorn {

namespace {

// The step from one slot's left edge to the next: 68 for the slot plus 5 for the gap gives 73
// across, and 63 down.
constexpr int kPitchX = kShelfSlotWidth + kShelfSpacing;
constexpr int kPitchY = kShelfSlotHeight + kShelfSpacing;

ShelfDragStarter& installedStarter() {
    static ShelfDragStarter starter;
    return starter;
}

// Wayland reports no pointer position outside our windows.
bool platformKnowsPointer() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Returns only when the drag has ended, so events, a drop on this same shelf among them, can
// arrive while it runs.
ShelfDragEnd runDrag(RyShelf2* source, std::unique_ptr<QMimeData> data, const QImage& image) {
    if (const ShelfDragStarter& starter = installedStarter()) return starter(source, std::move(data), image);
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the data, so the unique_ptr has to let go of it or it would be
    // deleted twice.
    drag->setMimeData(data.release());
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    }
    ShelfDragEnd end;
    end.action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (platformKnowsPointer()) end.endPoint = QCursor::pos();
    return end;
}

}  // namespace

void setShelfDragStarter(ShelfDragStarter starter) { installedStarter() = std::move(starter); }

RyShelf2::RyShelf2(int rows, int columns, QWidget* parent)
    : RyShelf2(ToolShelfGrid::empty(rows, columns), QRect(0, 0, 0, 0), parent) {}

// frame_ keeps the frame as given, although the widget's size comes from the cells, because
// setFrame compares the next frame with it. A shelf made from rows and columns alone starts at 0
// by 0, so its first real frame counts as growth.
RyShelf2::RyShelf2(ToolShelfGrid grid, const QRect& frame, QWidget* parent) : QWidget(parent), grid_(std::move(grid)) {
    setAcceptDrops(true);
    setMouseTracking(false);
    frame_ = frame;
    move(frame.topLeft());
    sizeToCells();
}

// Cells lie row after row: with 4 columns, row 1, column 2 is cell 6. Nothing is checked here, so
// the caller must pass a row and column inside the grid.
RyShelf2Item& RyShelf2::slot(int row, int column) {
    return grid_.cells[std::size_t(row) * std::size_t(grid_.columns) + std::size_t(column)];
}

const RyShelf2Item& RyShelf2::slot(int row, int column) const {
    return grid_.cells[std::size_t(row) * std::size_t(grid_.columns) + std::size_t(column)];
}

QRect RyShelf2::slotRect(int row, int column) {
    return QRect(column * kPitchX, row * kPitchY, kShelfSlotWidth, kShelfSlotHeight);
}

QRect RyShelf2::slotRect(int index) const { return slotRect(index / grid_.columns, index % grid_.columns); }

std::optional<int> RyShelf2::slotIndexAt(QPoint point) const {
    // Negative points must go first, since integer division rounds towards zero and -5 / 73 would
    // give column 0.
    if (point.x() < 0 || point.y() < 0 || grid_.columns <= 0) return std::nullopt;
    const int column = point.x() / kPitchX;
    const int row = point.y() / kPitchY;
    if (column >= grid_.columns || row >= grid_.rows) return std::nullopt;
    // Rejects the gaps: x = 70 divides to column 0, but that slot ends at 67.
    if (!slotRect(row, column).contains(point)) return std::nullopt;
    return row * grid_.columns + column;
}

void RyShelf2::sizeToCells() {
    // The last slot has no gap after it, so 3 columns take 3 * 73 - 5 = 214. An empty grid would
    // come out at -5, hence the lower limit of 0.
    resize(std::max(0, grid_.columns * kPitchX - kShelfSpacing), std::max(0, grid_.rows * kPitchY - kShelfSpacing));
}

void RyShelf2::setFrame(const QRect& frame) {
    const QRect before = frame_;
    frame_ = frame;
    move(frame.topLeft());
    // Growth in one direction recomputes both counts, so a wider but shorter frame can drop empty
    // rows. A frame that grows in neither direction leaves the grid alone and only moves the
    // shelf.
    if (frame.width() > before.width() || frame.height() > before.height()) {
        // A parked slot is never lost to a smaller grid: the rows and
        // columns up to the last full slot stay.
        int rows = std::max(1, frame.height() / kPitchY);
        // A frame 300 wide gives 300 / 73 = 4 columns.
        int columns = std::max(1, frame.width() / kPitchX);
        for (int r = 0; r < grid_.rows; ++r)
            for (int c = 0; c < grid_.columns; ++c)
                if (slot(r, c).hasContents()) {
                    // Turns an index into a count: a full slot in row 2, column 4 keeps at least 3
                    // rows and 5 columns.
                    rows = std::max(rows, r + 1);
                    columns = std::max(columns, c + 1);
                }
        renewRows(rows, columns);
    }
    sizeToCells();
}

// Each kept slot stays at its row and column, but its place in the list changes with the column
// count: row 1, column 0 is cell 3 of a grid 3 wide and cell 4 of one 4 wide. That is why the
// selection, pick, drag and preview indexes are all dropped afterwards.
void RyShelf2::renewRows(int rows, int columns) {
    if (rows == grid_.rows && columns == grid_.columns) return;
    ToolShelfGrid renewed = ToolShelfGrid::empty(rows, columns);
    for (int r = 0; r < std::min(rows, grid_.rows); ++r)
        for (int c = 0; c < std::min(columns, grid_.columns); ++c)
            renewed.cells[std::size_t(r) * std::size_t(columns) + std::size_t(c)] = std::move(slot(r, c));
    grid_ = std::move(renewed);
    selected_.reset();
    pickItem_.reset();
    draggedItem_.reset();
    previewSlot_.reset();
    update();
}

bool RyShelf2::takesData(const QMimeData& data) {
    static const QList<QByteArray> images = QImageReader::supportedMimeTypes();
    for (const QString& format : data.formats()) {
        if (format.startsWith(QLatin1String("application/x-vorn-")) || format == QLatin1String("application/x-color") ||
            format == QLatin1String("text/uri-list") || format.startsWith(QLatin1String("text/plain")) ||
            images.contains(format.toLatin1()))
            return true;
    }
    return false;
}

bool RyShelf2::dragOver(QPoint point, const QMimeData& data) {
    const std::optional<int> index = slotIndexAt(point);
    // While the pointer stays over the previewed slot nothing is recomputed, so the picture is
    // decoded once and not at every move. The result then rests on previewSlot_ alone, which is
    // set only for an empty slot and data the shelf takes.
    if (index != previewSlot_) {
        previewSlot_.reset();
        previewImage_ = QImage();
        if (index && !grid_.cells[std::size_t(*index)].hasContents() && takesData(data)) {
            previewSlot_ = index;
            previewImage_ = RyShelf2Item::pictureForData(data);
        }
        update();
    }
    return previewSlot_.has_value();
}

void RyShelf2::dragGone() {
    if (!previewSlot_) return;
    previewSlot_.reset();
    previewImage_ = QImage();
    update();
}

bool RyShelf2::dropAt(QPoint point, const QMimeData& data, const RyShelf2* source) {
    // The preview goes first, so it disappears whether the drop is taken or refused.
    dragGone();
    const std::optional<int> index = slotIndexAt(point);
    if (!index || !takesData(data)) return false;
    RyShelf2Item& target = grid_.cells[std::size_t(*index)];
    // This also refuses a slot dropped on itself: it is still full, so it stays as it was.
    if (target.hasContents()) return false;
    target.takeDrop(data);
    if (source == this && draggedItem_ && *draggedItem_ != *index) {
        grid_.cells[std::size_t(*draggedItem_)].emptyCell();
        if (selected_ == draggedItem_) selected_.reset();
        // Tells startDragOut, still waiting for the drag to end, that the old slot has been dealt
        // with.
        draggedItem_.reset();
    }
    update();
    return true;
}

// Clears the old slot's mark before looking at the new one, so a press on a gap or an empty slot
// leaves nothing highlighted. pickItem_ then stays empty, which rules out both a click and a drag
// for this press.
void RyShelf2::press(QPoint point) {
    pressPoint_ = point;
    pressed_ = true;
    dragged_ = false;
    if (selected_) grid_.cells[std::size_t(*selected_)].setSelected(false);
    pickItem_ = slotIndexAt(point);
    if (pickItem_ && !grid_.cells[std::size_t(*pickItem_)].hasContents()) pickItem_.reset();
    if (pickItem_) {
        selected_ = pickItem_;
        grid_.cells[std::size_t(*pickItem_)].setSelected(true);
    }
    update();
}

void RyShelf2::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A new click sequence: its click has not run yet.
    clickRan_ = false;
    press(event->position().toPoint());
    event->accept();
}

void RyShelf2::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The second click of a sequence (Qt may or may not send its press
    // first): the click ran at the first release and does not run again.
    press(event->position().toPoint());
    clickRan_ = true;
    event->accept();
}

void RyShelf2::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || dragged_ || !pickItem_ || (event->buttons() & Qt::LeftButton) == 0) return;
    if ((event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
    // Set before the drag loop starts, so that further moves cannot begin a second drag and a
    // later release does not count as a click.
    dragged_ = true;
    startDragOut(*pickItem_);
    event->accept();
}

void RyShelf2::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (pickItem_ && !dragged_ && !clickRan_) {
        // Marked before the command runs, so events handled during the command cannot run it
        // again.
        clickRan_ = true;
        RyShelf2Item& picked = grid_.cells[std::size_t(*pickItem_)];
        // A command slot loses its highlight as it runs; a slot with data alone stays selected.
        if (picked.tag() > 0) picked.setSelected(false);
        picked.performClick(this);
    }
    update();
    event->accept();
}

void RyShelf2::startDragOut(int index) {
    const RyShelf2Item& dragged = grid_.cells[std::size_t(index)];
    // Must be set before runDrag, because dropAt reads it during the drag to recognise a move.
    // After the drag the code goes by draggedItem_, not by index, as the grid may have been
    // renewed meanwhile and the index no longer fit.
    draggedItem_ = index;
    const ShelfDragEnd end = runDrag(this, dragged.mimeData(), dragged.image());
    // The drop may have moved the slot within this shelf already.
    if (draggedItem_ && end.action == Qt::IgnoreAction && end.endPoint &&
        QGuiApplication::topLevelAt(*end.endPoint) == nullptr) {
        grid_.cells[std::size_t(*draggedItem_)].emptyCell();
        if (selected_ == draggedItem_) selected_.reset();
    }
    draggedItem_.reset();
    // The drag loop may swallow the release, so the press is ended here too.
    pressed_ = false;
    update();
}

void RyShelf2::dragEnterEvent(QDragEnterEvent* event) {
    if (dragOver(event->position().toPoint(), *event->mimeData())) {
        event->acceptProposedAction();
    } else {
        // Enter must be accepted for the moves over other cells to arrive.
        event->accept();
        event->setDropAction(Qt::IgnoreAction);
    }
}

void RyShelf2::dragMoveEvent(QDragMoveEvent* event) {
    if (dragOver(event->position().toPoint(), *event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RyShelf2::dragLeaveEvent(QDragLeaveEvent* event) {
    dragGone();
    event->accept();
}

void RyShelf2::dropEvent(QDropEvent* event) {
    // A drag from another program has no source widget; the cast then gives null and the drop
    // counts as a copy.
    const auto* source = dynamic_cast<const RyShelf2*>(event->source());
    if (dropAt(event->position().toPoint(), *event->mimeData(), source)) {
        event->setDropAction(source == this ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool RyShelf2::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> index = slotIndexAt(help->pos());
        // A point between slots gets -1 and so no tip, which also means that index is known to be
        // set where slotRect reads it below.
        const long tag = index ? grid_.cells[std::size_t(*index)].tag() : -1;
        const QString tip = tag > 0 ? TbMatrix::toolTipForTag(std::uint32_t(tag)) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, slotRect(*index));
        return true;
    }
    return QWidget::event(event);
}

void RyShelf2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < static_cast<int>(grid_.cells.size()); ++i) {
        const RyShelf2Item& item = grid_.cells[std::size_t(i)];
        const bool preview = previewSlot_ == i;
        const QImage& picture = preview ? previewImage_ : item.image();
        const QRect frame = slotRect(i);
        // Needs both the item's own mark and the shelf's index, so a mark left on an item after
        // renewRows is not drawn.
        if (item.hasContents() && item.isSelected() && selected_ == i) painter.fillRect(frame, Qt::white);
        if (!picture.isNull()) {
            painter.setOpacity(preview ? 0.5 : 1.0);
            painter.drawImage(RyShelf2Item::pictureRect(picture.size(), frame), picture);
            // Back to full opacity, or the name under a preview would be drawn half faded.
            painter.setOpacity(1.0);
        }
        if (!item.name().empty()) {
            painter.setPen(item.hasContents() ? Qt::black : Qt::darkGray);
            painter.drawText(QRect(frame.x(), frame.y() + kShelfPictureHeight, kShelfSlotWidth, 10),
                             Qt::AlignCenter, QString::fromStdString(item.name()));
        }
    }
}

}  // namespace vorn
