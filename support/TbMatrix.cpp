/*
 * Keeps buttons and their commands in two parallel vectors and turns a Ctrl-press into a drag of a
 * command. Presses arrive through the event filter that addCell puts on a button, or through
 * mousePressEvent when they land on the matrix itself; both reach commandPress with a point in
 * matrix coordinates. That finds the cell, builds the command and its image, and hands them to the
 * installed starter or else to a QDrag. A button must go through addCell first, as the other calls
 * look it up in the vectors.
 */
#include "support/TbMatrix.h"

#include "support/ResourceManager.h"

#include <QAbstractButton>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace vorn {

namespace {

// A function-local static is built on first use, so a starter can be set at any time, even while
// other globals are being constructed.
CommandDragStarter& installedStarter() {
    static CommandDragStarter starter;
    return starter;
}

void startCommandDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& image, QPoint hotSpot) {
    if (const CommandDragStarter& starter = installedStarter()) {
        starter(source, std::move(data), image, hotSpot);
        return;
    }
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the data, so the unique_ptr has to let go of it here; otherwise it
    // would be deleted twice.
    drag->setMimeData(data.release());
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction);
}

bool isCommandPress(Qt::KeyboardModifiers modifiers) { return (modifiers & Qt::ControlModifier) != 0; }

}  // namespace

void setCommandDragStarter(CommandDragStarter starter) { installedStarter() = std::move(starter); }

TbMatrix::TbMatrix(QWidget* parent) : QWidget(parent) {}

void TbMatrix::addCell(QAbstractButton* button, VornCommandCell command) {
    // Index i in cells_ belongs to index i in commands_. Both grow before setCommandOfCell runs,
    // since it finds the slot by that index and does nothing for an unlisted button.
    cells_.push_back(button);
    commands_.push_back(VornCommandCell());
    button->installEventFilter(this);
    setCommandOfCell(button, std::move(command));
}

// The result points into commands_, so it holds only until the next addCell, which may move the
// elements.
const VornCommandCell* TbMatrix::commandOfCell(const QAbstractButton* cell) const {
    const auto it = std::find(cells_.begin(), cells_.end(), cell);
    return it == cells_.end() ? nullptr : &commands_[std::size_t(it - cells_.begin())];
}

void TbMatrix::setCommandOfCell(QAbstractButton* cell, VornCommandCell command) {
    const auto it = std::find(cells_.begin(), cells_.end(), cell);
    if (it == cells_.end()) return;
    // The tag is read for the property and the tool tip before the command is moved from.
    cell->setProperty("tag", uint(command.tag()));
    cell->setToolTip(toolTipForTag(command.tag()));
    commands_[std::size_t(it - cells_.begin())] = std::move(command);
}

QString TbMatrix::toolTipForTag(std::uint32_t tag) {
    const char* help = ResourceManager::shared().getHelp(tag);
    return help ? QString::fromUtf8(help) : QString();
}

QString TbMatrix::toolTipForCell(const QAbstractButton* cell) const {
    const VornCommandCell* command = commandOfCell(cell);
    return command ? toolTipForTag(command->tag()) : QString();
}

QAbstractButton* TbMatrix::cellAt(QPoint point) const {
    // A cell's geometry is in its own parent's coordinates, and that parent may be nested inside
    // the matrix, so the point is mapped there first. Where cells overlap, the one added first
    // wins.
    for (QAbstractButton* cell : cells_)
        if (cell->isVisible() && cell->geometry().contains(cell->parentWidget()->mapFrom(this, point))) return cell;
    return nullptr;
}

bool TbMatrix::commandPress(QPoint point, Qt::KeyboardModifiers modifiers) {
    if (!isCommandPress(modifiers)) return false;
    QAbstractButton* cell = cellAt(point);
    const VornCommandCell* source = cell ? commandOfCell(cell) : nullptr;
    // A Ctrl-press between cells is used up as well, though nothing is dragged.
    if (!source || source->tag() == 0) return true;
    VornCommandCell dragged;
    QImage image;
    ResourceManager& resources = ResourceManager::shared();
    if ((modifiers & (Qt::MetaModifier | Qt::AltModifier)) != 0) {
        dragged = VornCommandCell::blankCommand();
        if (const QImage* blank = resources.getImage(kBlankIconName)) image = *blank;
    } else {
        dragged = VornCommandCell(source->title());
        dragged.setType(source->tag(), source->sendAction(), source->sendArg());
        if (!source->image().isNull())
            image = source->image();
        else if (const QImage* icon = resources.getIcon(source->tag()))
            image = *icon;
        // Nothing to show is nothing to drag.
        if (image.isNull()) return true;
    }
    // A 48 by 48 image is held at (24, 24). A blank command without an image is still dragged,
    // held at (0, 0).
    startCommandDrag(this, dragged.mimeData(), image, QPoint(image.width() / 2, image.height() / 2));
    return true;
}

bool TbMatrix::eventFilter(QObject* watched, QEvent* event) {
    // Qt reports the second press of a quick pair as a double click, so without that case it would
    // get through to the button.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* cell = qobject_cast<QAbstractButton*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (cell && mouse->button() == Qt::LeftButton && isCommandPress(mouse->modifiers()))
            return commandPress(cell->mapTo(this, mouse->position().toPoint()), mouse->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

void TbMatrix::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && commandPress(event->position().toPoint(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace vorn
