#pragma once
// The base of every grid of command buttons (the inspector's button row,
// the preferences pane selector, the tool shelves). Each cell is a button
// with the command it stands for (a VornCommandCell); its tag is the
// command type word. Beyond ordinary buttons the matrix does two things:
// a cell's tool tip is the help text of the low 16 bits of its tag, and a
// Ctrl-press drags the cell's command out as command drag data, which
// command buttons, shelves and sheets accept.
//
// Ctrl-press on a cell: a tag of 0 does nothing (no drag, no selection);
// with Meta (or Alt) held too a blank command is dragged with the image
// "blankIcon.tiff"; otherwise the cell's command is dragged with the cell's
// image or else its command's icon, and without either nothing happens.
// The press never reaches the button. Without Ctrl the button handles the
// press as usual.

#include "support/VornCommandCell.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QMimeData;

namespace vorn {

// Starts a drag of command data with its image, centred on the press. The
// platform's drag runs a nested loop; tests install a starter that records
// the data instead. Null restores the platform's drag.
using CommandDragStarter =
    std::function<void(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& image, QPoint hotSpot)>;
void setCommandDragStarter(CommandDragStarter starter);

class TbMatrix : public QWidget {
public:
    explicit TbMatrix(QWidget* parent = nullptr);

    // Makes button a cell of the matrix standing for command; the button's
    // "tag" property becomes the command's type word and its tool tip the
    // help text. The button stays where its owner puts it.
    void addCell(QAbstractButton* button, VornCommandCell command);
    const std::vector<QAbstractButton*>& cells() const { return cells_; }
    const VornCommandCell* commandOfCell(const QAbstractButton* cell) const;
    // Changes the command a cell stands for (a shelf slot taking a drop).
    void setCommandOfCell(QAbstractButton* cell, VornCommandCell command);

    // The help text of a tag's command id; empty when it has none.
    static QString toolTipForTag(std::uint32_t tag);
    QString toolTipForCell(const QAbstractButton* cell) const;

    // A press with modifiers at a point of the matrix; true when the press
    // was the matrix's (Ctrl held), so the cell must not see it.
    bool commandPress(QPoint point, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QAbstractButton* cellAt(QPoint point) const;

    std::vector<QAbstractButton*> cells_;
    std::vector<VornCommandCell> commands_;
};

}  // namespace vorn
