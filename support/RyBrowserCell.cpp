/*
 * Ties browser cells to the delegate's editing cycle: createEditor marks the cell, and
 * destroyEditor checks the mark before it calls the alert object. Nothing here clears the mark, so
 * it outlasts the edit.
 */
#include "support/RyBrowserCell.h"

#include <QStandardItemModel>

namespace vorn {

void Alertable::cellDidEdit(RyBrowserCell*) {}

RyBrowserCell* RyBrowserCell::setWillAlert(Alertable* object) {
    alertObject_ = object;
    return this;
}

// The copy carries over the alert object pointer and the scrollable flag.
QStandardItem* RyBrowserCell::clone() const {
    return new RyBrowserCell(*this);
}

RyBrowserCell* RyBrowserCellDelegate::cellAt(const QModelIndex& index) {
    // An index of another model class, such as a proxy, gives null, and its cell is neither marked
    // nor reported.
    const auto* model = qobject_cast<const QStandardItemModel*>(index.model());
    if (!model) return nullptr;
    return dynamic_cast<RyBrowserCell*>(model->itemFromIndex(index));
}

QWidget* RyBrowserCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    if (RyBrowserCell* cell = cellAt(index)) cell->setScrollable(true);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void RyBrowserCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::destroyEditor(editor, index);
    RyBrowserCell* cell = cellAt(index);
    if (cell && cell->willAlert() && cell->isScrollable()) cell->willAlert()->cellDidEdit(cell);
}

}  // namespace vorn
