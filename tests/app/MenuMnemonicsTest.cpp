// Every menu, in the main menu and in each window's menu bar, gives each of
// its items a key letter of its own, so Alt and a letter always means one
// item.

#include "tests/app/AppTestSupport.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vorn {

namespace {

class MenuMnemonicsTest : public AppFixture {};

// The letter after a lone "&" ("&&" is a plain ampersand); none without one.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Fails for each letter two items of one menu share, naming the menu and
// both items; walks the submenus too.
void expectUniqueMnemonics(const QString& where, const QList<QAction*>& items) {
    std::map<QChar, QString> taken;
    for (QAction* item : items) {
        if (item->isSeparator()) continue;
        const QChar key = mnemonicOf(item->text());
        if (!key.isNull()) {
            const auto [it, fresh] = taken.emplace(key, item->text());
            EXPECT_TRUE(fresh) << where.toStdString() << ": \"" << it->second.toStdString() << "\" and \""
                               << item->text().toStdString() << "\" share the key " << QString(key).toStdString();
        }
        if (QMenu* submenu = item->menu()) {
            // The display-format submenu is filled as it opens.
            emit submenu->aboutToShow();
            expectUniqueMnemonics(where + QStringLiteral(" > ") + item->text(), submenu->actions());
        }
    }
}

TEST_F(MenuMnemonicsTest, EveryMenuGivesEachItemItsOwnKey) {
    std::unique_ptr<QMenuBar> main(delegate->mainMenu().makeMenuBar());
    expectUniqueMnemonics(QStringLiteral("main menu"), main->actions());

    WorkbookWindow* first = newWorkbook();
    ASSERT_NE(first, nullptr);
    WorkbookWindow* second = newWorkbook();
    ASSERT_NE(second, nullptr);
    first->show();
    second->show();
    settle();
    int bars = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
            ++bars;
            expectUniqueMnemonics(top->windowTitle(), bar->actions());
        }
    }
    EXPECT_GE(bars, 2);
}

}  // namespace

}  // namespace vorn
