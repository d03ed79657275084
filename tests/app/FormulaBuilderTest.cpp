// The Formula Builder on a real workbook window: the name lists, what
// counts as a formula, "Use", picked references and a workbook that closes
// under the panel.

#include "panels/PasteFormula.h"
#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ResourceLocator.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/AppTestSupport.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Opens the shared PasteFormula panel on a workbook window and works its lists, buttons and text
// as a user would. The panel is shared by the whole process, so the fixture destroys it before and
// after each test to start from a fresh one. Beeps are counted through a handler, which is how
// tests notice a refused action. What reaches the workbook is read back from the current cell,
// while picked references arrive as posted selection notifications.
class FormulaBuilderTest : public AppFixture {
protected:
    FormulaBuilderTest() {
        PasteFormula::destroyShared();
        // The handler holds this fixture's address, so the destructor has to replace it before the
        // fixture is gone.
        Environment::shared().setBeepHandler([this] { ++beeps; });
        window = newWorkbook();
        window->show();
        delegate->setTopManager(window);
    }
    ~FormulaBuilderTest() override {
        PasteFormula::destroyShared();
        Environment::shared().setBeepHandler({});
    }

    // Sends the command by name and then asks for the existing panel. As the constructor destroyed
    // any earlier one, this shows that the command itself creates it.
    PasteFormula& openOnWindow() {
        EXPECT_TRUE(window->performSelector("formulaBuilder:", nullptr));
        settle();
        PasteFormula* panel = PasteFormula::existing();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    static QStringList listed(const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) texts.push_back(list->item(row)->text());
        return texts;
    }

    // The title must match exactly one row, and it depends on the form in use: "@Math" in one,
    // "Math" in the plain one. Making the row current is what refills the function list.
    static void chooseCategory(PasteFormula& panel, const QString& title) {
        const QList<QListWidgetItem*> found = panel.functionTypes()->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        panel.functionTypes()->setCurrentItem(found.front());
    }

    // Index 0 is the plain form, without "@". The index is set first, and lotusOrExcel() then
    // relists the names for it.
    static void typeMenuPlain(PasteFormula& panel) {
        panel.typeMenu()->setCurrentIndex(0);
        panel.lotusOrExcel();
    }

    WorkbookWindow* window = nullptr;
    int beeps = 0;
};

TEST_F(FormulaBuilderTest, AtMathListsCategoryOneSortedWithItsTexts) {
    PasteFormula& panel = openOnWindow();
    ASSERT_EQ(panel.functionTypes()->count(), 8);
    EXPECT_EQ(panel.functionTypes()->item(0)->text(), QStringLiteral("@Math"));
    EXPECT_EQ(panel.functionTypes()->item(7)->text(), QStringLiteral("Operators"));
    chooseCategory(panel, QStringLiteral("@Math"));
    // The category number is not the row: "@Math" stands in row 0 and has type 1.
    EXPECT_EQ(panel.type(), 1);
    const QStringList math = listed(panel.list());
    ASSERT_FALSE(math.isEmpty());
    EXPECT_TRUE(math.contains(QStringLiteral("@SUM(list)")));
    // contains() compares whole strings, so "@SUM(list)" does not count as a match for
    // "SUM(list)".
    EXPECT_FALSE(math.contains(QStringLiteral("SUM(list)")));
    // Starts at 1 to compare each name with the one before it. Equal neighbours are allowed, and
    // case is ignored.
    for (int i = 1; i < math.size(); ++i)
        EXPECT_LE(math[i - 1].compare(math[i], Qt::CaseInsensitive), 0) << math[i].toStdString();

    const QList<QListWidgetItem*> sum = panel.list()->findItems(QStringLiteral("@SUM(list)"), Qt::MatchExactly);
    ASSERT_EQ(sum.size(), 1);
    panel.list()->setCurrentItem(sum.front());
    EXPECT_FALSE(panel.exampleView()->toPlainText().isEmpty());

    // The plain form.
    panel.typeMenu()->setCurrentIndex(0);
    panel.lotusOrExcel();
    // Changing the form renames the categories as well as the functions, and the list still shows
    // the Math names afterwards.
    EXPECT_EQ(panel.functionTypes()->item(0)->text(), QStringLiteral("Math"));
    EXPECT_TRUE(listed(panel.list()).contains(QStringLiteral("SUM(list)")));
    chooseCategory(panel, QStringLiteral("Operators"));
    EXPECT_TRUE(listed(panel.list()).contains(QStringLiteral("<AND>")));
}

TEST_F(FormulaBuilderTest, OnlyAFormulaIsUsedAndOnlyItsFirstLine) {
    PasteFormula& panel = openOnWindow();
    // A lone opening parenthesis already counts as a formula, while a bare name such as "SUM" does
    // not.
    panel.formulaText()->setPlainText(QStringLiteral("("));
    EXPECT_TRUE(panel.editingAFormula());
    panel.formulaText()->setPlainText(QStringLiteral("SUM"));
    EXPECT_FALSE(panel.editingAFormula());
    panel.useButton()->click();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Formula Error");
    EXPECT_EQ(alerts.alerts()[0].message, "Invalid Formula");
    // A refused text stays in the panel, so the user can correct it.
    EXPECT_EQ(panel.formulaText()->toPlainText(), QStringLiteral("SUM"));

    // Two lines go in, but the cell gets only "=1+2"; "+A1" is dropped. After success the text is
    // cleared and the panel stays open for the next formula.
    panel.formulaText()->setPlainText(QStringLiteral("=1+2\n+A1"));
    panel.useButton()->click();
    settle();
    Sheet* sheet = window->theSheet();
    EXPECT_EQ(sheet->getCellString(sheet->currentCell), "=1+2");
    EXPECT_TRUE(panel.formulaText()->toPlainText().isEmpty());
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(FormulaBuilderTest, ButtonsInsertTitlesOrPlaceholdersAndNamesOnDoubleClick) {
    PasteFormula& panel = openOnWindow();
    QPushButton* plus = nullptr;
    QPushButton* number = nullptr;
    for (QPushButton* button : panel.buttonRow()) {
        if (button->text() == QLatin1String("+")) plus = button;
        if (button->text() == QLatin1String("number")) number = button;
    }
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(number, nullptr);
    // Pins the tag of the "number" button as even before the placeholder form is expected from it.
    // The "+" button inserts its plain title instead.
    ASSERT_EQ(number->property("tag").toInt() % 2, 0);
    plus->click();
    number->click();
    // Both insertions end in a space, which gives "+ #number# " with one at the end.
    EXPECT_EQ(panel.formulaText()->toPlainText(), QStringLiteral("+ #number# "));

    // Row -1 means that no name is chosen. pasteItem() then beeps and inserts nothing, as the
    // final text confirms.
    panel.list()->setCurrentRow(-1);
    panel.pasteItem();
    EXPECT_EQ(beeps, 1);
    panel.list()->setCurrentRow(0);
    const QString first = panel.list()->item(0)->text();
    panel.pasteItem();
    EXPECT_EQ(panel.formulaText()->toPlainText(), QStringLiteral("+ #number# ") + first);
}

TEST_F(FormulaBuilderTest, APickedRangeInsertsTheFullReference) {
    PasteFormula& panel = openOnWindow();
    panel.formulaText()->setPlainText(QStringLiteral("=SUM("));
    // setPlainText() leaves the cursor at the start, and the reference goes in at the cursor, so
    // it is moved behind "=SUM(" first.
    panel.formulaText()->moveCursor(QTextCursor::End);
    SheetView* view = window->sheetView();
    // Posting the notification with the view as its sender stands in for dragging over C5:D6 in
    // the sheet.
    NotificationCenter::defaultCenter().post("VornSelectionDidChange", view,
                                             {{"NewSelection", std::string("C5:D6")}});
    // The full reference is the workbook's path in brackets, the sheet name in double quotes, an
    // exclamation mark and the range.
    const std::string expected = "=SUM([" + window->mgr().pathName() + "]\"" + *window->theSheet()->name +
                                 "\"!C5:D6";
    EXPECT_EQ(panel.formulaText()->toPlainText().toStdString(), expected);

    // Not a formula: nothing goes in.
    panel.formulaText()->setPlainText(QStringLiteral("total"));
    NotificationCenter::defaultCenter().post("VornSelectionDidChange", view,
                                             {{"NewSelection", std::string("A1")}});
    EXPECT_EQ(panel.formulaText()->toPlainText(), QStringLiteral("total"));
    panel.cancel();
}

TEST_F(FormulaBuilderTest, UseAfterTheWorkbookClosedBeeps) {
    PasteFormula& panel = openOnWindow();
    window->close();
    settle();
    // The panel outlives its workbook and must drop its pointer to it. Use then beeps and keeps
    // the text, as there is no cell to put it in.
    EXPECT_EQ(panel.book(), nullptr);
    panel.formulaText()->setPlainText(QStringLiteral("=1"));
    panel.useButton()->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(panel.formulaText()->toPlainText(), QStringLiteral("=1"));
}

TEST_F(FormulaBuilderTest, ADamagedNameTableShowsNamesAsTheyStandLoggedOnce) {
    QFile damaged(QDir(folder.path()).filePath(QStringLiteral("FormulaNames.strings")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // One sound entry followed by a string that never ends. The sound entry does not count either:
    // the list must show "SUM(" and not "SUM(list)".
    damaged.write("\"SUM(\" = \"SUM(list)\"\n\"unterminated");
    damaged.close();
    // Set before the panel opens, so that the names are looked up in the damaged file.
    setResourceDirectoryOverride(folder.path().toStdString());
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    PasteFormula& panel = openOnWindow();
    // Two categories, then hiding and reopening, give the panel several occasions to report the
    // damage, yet only one line may appear.
    chooseCategory(panel, QStringLiteral("@Math"));
    chooseCategory(panel, QStringLiteral("@String"));
    panel.hide();
    openOnWindow();
    // The sink writes to the local vector, so the former sink goes back before the vector ends.
    setLogSink(previous);
    setResourceDirectoryOverride({});
    typeMenuPlain(panel);
    EXPECT_TRUE(listed(panel.list()).contains(QStringLiteral("SUM(")));
    // Counts only lines that mention the table, so other log output does not disturb the result.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("FormulaNames") != std::string::npos; }),
              1);
}

}  // namespace

}  // namespace vorn
