#pragma once
// Browser cells that can be edited in place and tell an observer, their
// alert object, when an edit ends. A cell is an item of the browser's model;
// RyBrowserCellDelegate is what a browser view edits its cells through.
// Only an edit that went through the delegate makes a cell scrollable, and
// only a scrollable cell reports: a cell changed by some other route tells
// nobody.

#include <QStandardItem>
#include <QStyledItemDelegate>

namespace vorn {

class RyBrowserCell;

// What any object can be told when a cell's edit ends; by default nothing
// happens.
class Alertable {
public:
    virtual ~Alertable() = default;
    virtual void cellDidEdit(RyBrowserCell* cell);
};

class RyBrowserCell : public QStandardItem {
public:
    RyBrowserCell() = default;
    explicit RyBrowserCell(const QString& text) : QStandardItem(text) {}

    // The object told when an edit of this cell ends (not owned); null clears it.
    RyBrowserCell* setWillAlert(Alertable* object);
    Alertable* willAlert() const { return alertObject_; }

    bool isScrollable() const { return scrollable_; }
    void setScrollable(bool scrollable) { scrollable_ = scrollable; }

    // The model's copy of a cell is a cell, so cells cloned by the model keep the class.
    QStandardItem* clone() const override;

protected:
    RyBrowserCell(const RyBrowserCell& other) = default;

private:
    Alertable* alertObject_ = nullptr;
    bool scrollable_ = false;
};

class RyBrowserCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Starting an edit makes the cell scrollable, then edits as usual.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The edit has ended (committed or abandoned): the usual ending, then the
    // cell's alert object is told when it has one and the cell is scrollable.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The cell behind an index of a QStandardItemModel, or null.
    static RyBrowserCell* cellAt(const QModelIndex& index);
};

}  // namespace vorn
