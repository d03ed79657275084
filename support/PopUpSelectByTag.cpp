/*
 * Finds pop-up entries by an integer kept in their item or action data, and builds selection on
 * that search. Combo boxes and menus share one tag test, so both agree on what matches.
 */
#include "support/PopUpSelectByTag.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QVariant>

namespace vorn {

namespace {

bool hasTag(const QVariant& data, int tag) {
    // toInt answers 0 for data that is absent or no number, so without this flag such items would
    // match tag 0.
    bool isNumber = false;
    const int value = data.toInt(&isNumber);
    return isNumber && value == tag;
}

}  // namespace

void addItemWithTag(QComboBox& popUp, const QString& title, int tag) { popUp.addItem(title, QVariant(tag)); }

int itemWithTag(const QComboBox& popUp, int tag) {
    for (int i = 0; i < popUp.count(); ++i)
        if (hasTag(popUp.itemData(i, kItemTagRole), tag)) return i;
    return -1;
}

QAction* itemWithTag(const QMenu& menu, int tag) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && hasTag(action->data(), tag)) return action;
    return nullptr;
}

void selectItemWithTag(QComboBox& popUp, int tag) {
    const int index = itemWithTag(popUp, tag);
    // Index -1 would clear the combo box's selection, so it is not passed on.
    if (index >= 0) popUp.setCurrentIndex(index);
}

void selectItemWithTag(QMenu& menu, int tag) {
    QAction* action = itemWithTag(menu, tag);
    if (action && action->isCheckable()) action->setChecked(true);
}

}  // namespace vorn
