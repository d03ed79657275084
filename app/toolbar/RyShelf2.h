#pragma once
// A tool shelf: a grid of slots (RyShelf2Item) 68 by 58 points with 5
// points between them, in one tab of a tool bar. Anything dragged onto an
// empty slot is kept there; a slot is dragged out again with all it holds;
// clicking a command slot runs the command.
//
// Dragging a slot to another slot of the same shelf moves it; dropped
// anywhere else it is copied; when no one took the drop and no window of
// the program lies at the end point, the slot is emptied. Where the
// platform cannot say what lies at the end point, the slot is kept.
//
// Presses, moves and releases form one state machine: a click runs a
// command slot once, at its first release; the second press of a double
// click only selects again.

#include "app/toolbar/ToolBarFolder.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace vorn {

class RyShelf2;

// How a drag out of a shelf ended: the drop action (IgnoreAction when no
// one took it) and the end point in global coordinates, none when the
// platform cannot tell.
struct ShelfDragEnd {
    Qt::DropAction action = Qt::IgnoreAction;
    std::optional<QPoint> endPoint;
};
// Runs a drag out of a shelf. The platform's drag runs a nested loop;
// tests install one that delivers the data themselves. Null restores the
// platform's drag.
using ShelfDragStarter = std::function<ShelfDragEnd(RyShelf2* source, std::unique_ptr<QMimeData> data,
                                                    const QImage& image)>;
void setShelfDragStarter(ShelfDragStarter starter);

class RyShelf2 : public QWidget {
public:
    RyShelf2(int rows, int columns, QWidget* parent = nullptr);
    // A shelf of the grid, placed at the frame (sized to its cells).
    RyShelf2(ToolShelfGrid grid, const QRect& frame, QWidget* parent = nullptr);

    int rows() const { return grid_.rows; }
    int columns() const { return grid_.columns; }
    const ToolShelfGrid& grid() const { return grid_; }
    const QRect& frame() const { return frame_; }
    RyShelf2Item& slot(int row, int column);
    const RyShelf2Item& slot(int row, int column) const;
    // The slot index under a point of the shelf; none between slots.
    std::optional<int> slotIndexAt(QPoint point) const;
    // A slot's rectangle in the shelf.
    static QRect slotRect(int row, int column);
    QRect slotRect(int index) const;
    // The index of the selected slot; none when no slot is selected.
    std::optional<int> selectedSlot() const { return selected_; }

    // Moves the shelf; a frame wider or taller than the last renews the
    // grid to the slots the new frame holds, never dropping a full slot.
    // The shelf is sized to its cells.
    void setFrame(const QRect& frame);
    // Keeps the slots that still fit; the rest go.
    void renewRows(int rows, int columns);
    void sizeToCells();

    // Whether a drag with this data may drop at the point: over an empty
    // slot with data the shelf takes. Shows the preview there.
    bool dragOver(QPoint point, const QMimeData& data);
    void dragGone();
    // Drops the data on the empty slot at the point; from a drag out of
    // this same shelf, the dragged slot is emptied (a move). False when
    // refused (no slot, a full slot, or data the shelf does not take).
    bool dropAt(QPoint point, const QMimeData& data, const RyShelf2* source);
    // Whether the data holds a type shelves take.
    static bool takesData(const QMimeData& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void press(QPoint point);
    void startDragOut(int index);

    ToolShelfGrid grid_;
    // The last frame given; the widget itself is sized to its cells.
    QRect frame_;
    std::optional<int> selected_;
    // The slot of the last press, none for an empty slot or no slot.
    std::optional<int> pickItem_;
    // The slot being dragged out while the drag runs.
    std::optional<int> draggedItem_;
    QPoint pressPoint_;
    bool pressed_ = false;
    bool dragged_ = false;
    // The click of this press sequence has run.
    bool clickRan_ = false;
    std::optional<int> previewSlot_;
    QImage previewImage_;
};

}  // namespace vorn
