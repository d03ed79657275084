/*
 * Checks looking up and selecting entries by integer tag, in a combo box and in a menu. Both tests
 * use duplicate tags to fix the rule that the lowest position wins, and a tag nobody carries to
 * show that selecting it leaves the earlier choice alone.
 */
#include "support/PopUpSelectByTag.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>

namespace vorn {

namespace {

TEST(PopUpSelectByTag, ComboBoxFindsAndSelectsTheLowestItemOfATag) {
    QComboBox popUp;
    addItemWithTag(popUp, "Inches", 5);
    addItemWithTag(popUp, "Points", 7);
    addItemWithTag(popUp, "Picas", 7);
    addItemWithTag(popUp, "Centimetres", 9);
    popUp.addItem("untagged");

    EXPECT_EQ(itemWithTag(popUp, 7), 1);
    EXPECT_EQ(itemWithTag(popUp, 9), 3);
    EXPECT_EQ(itemWithTag(popUp, 42), -1);
    EXPECT_EQ(itemWithTag(popUp, 0), -1);  // an item without a tag has none, not 0

    selectItemWithTag(popUp, 9);
    EXPECT_EQ(popUp.currentIndex(), 3);
    selectItemWithTag(popUp, 7);
    EXPECT_EQ(popUp.currentIndex(), 1);
    // No item carries 42, so the index stays at 1 from the step before instead of going to -1.
    selectItemWithTag(popUp, 42);
    EXPECT_EQ(popUp.currentIndex(), 1);
}

TEST(PopUpSelectByTag, MenuFindsAndChecksTheLowestActionOfATag) {
    QMenu menu;
    QActionGroup group(&menu);
    group.setExclusive(true);
    // The two actions tagged 4 sit at indexes 1 and 2, so checking by tag 4 must pick index 1.
    for (int tag : {3, 4, 4, 8}) {
        QAction* action = menu.addAction(QString::number(tag));
        action->setData(tag);
        action->setCheckable(true);
        group.addAction(action);
    }
    menu.addSeparator();
    const QList<QAction*> actions = menu.actions();

    EXPECT_EQ(itemWithTag(menu, 4), actions[1]);
    EXPECT_EQ(itemWithTag(menu, 5), nullptr);

    selectItemWithTag(menu, 8);
    EXPECT_TRUE(actions[3]->isChecked());
    selectItemWithTag(menu, 4);
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_FALSE(actions[2]->isChecked());
    EXPECT_FALSE(actions[3]->isChecked());
    selectItemWithTag(menu, 5);
    EXPECT_TRUE(actions[1]->isChecked());
}

}  // namespace

}  // namespace vorn
