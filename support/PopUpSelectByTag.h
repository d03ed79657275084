#pragma once
// Finding and selecting pop-up items by tag. A combo box item's tag is its
// data under kItemTagRole; a menu item's tag is its action's data. The
// walk goes from the first item upwards, so of two items with one tag the
// lower one wins.

#include <Qt>

class QAction;
class QComboBox;
class QMenu;
class QString;

namespace vorn {

inline constexpr int kItemTagRole = Qt::UserRole;

// Appends an item with a tag.
void addItemWithTag(QComboBox& popUp, const QString& title, int tag);

// The index of the first item with that tag, or -1 when none has it.
int itemWithTag(const QComboBox& popUp, int tag);
// The first action with that tag, or null.
QAction* itemWithTag(const QMenu& menu, int tag);

// Selects the first item with that tag; with none, the selection stays.
void selectItemWithTag(QComboBox& popUp, int tag);
// Checks the first checkable action with that tag (its exclusive group
// unchecks the others); with none, nothing changes.
void selectItemWithTag(QMenu& menu, int tag);

}  // namespace vorn
