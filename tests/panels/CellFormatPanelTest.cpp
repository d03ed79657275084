// The cell format inspector on its real widgets: loading without touching
// the sheet's store, applying and making the default with undo, borders and
// outlines, the display-format page's patterns and its table entries, sizes,
// and the Sort panel's checks and memory.
#include "panels/CellFormatPanel.h"

#include "engine/DisplayFormatTable.h"
#include "engine/DisplayFormatter.h"
#include "engine/FixedFontProvider.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "panels/AlignmentButton.h"
#include "panels/BorderButton.h"
#include "panels/DisplayFormatController.h"
#include "panels/InspectorController.h"
#include "panels/TbColorWell.h"
#include "platform/foundation/Environment.h"
#include "tests/workbook/SelectionListener.h"
#include "tests/workbook/WorkbookTestSupport.h"
#include "workbook/SortPanel.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Works the inspector as a user would and reads the outcome back from the sheet, the undo manager
// and the format table. Each test starts with a fresh workbook; select() moves the selection and
// the current cell and loads that cell's format into the panel. A test then edits the working
// format or the display-format page, and apply() carries the result to the selected range.
// Controls load from a format just while the panel is active, so tests of the display-format page
// call openFormatPanel() before select(). The font provider and the beep handler are shared by the
// whole process and are cleared after each test.
CellAddress at(const char* text) {
    CellAddress address = CellAddress::none();
    isCellNum(text, address, 0);
    return address;
}

// Colour words hold red in the low byte.
constexpr ColorWord kBlue = 0xff0000;
constexpr ColorWord kRed = 0x0000ff;

// The destructor resets the panel and the workbook explicitly, so the order of the members below
// does not decide which of the two dies first.
class CellFormatPanelTest : public ::testing::Test {
protected:
    // The fonts and the beep handler are installed before the workbook and the panel are built, so
    // both start with them in place. The panel comes last and learns of the sheet through
    // setFormat(), not through its constructor.
    CellFormatPanelTest() {
        FontProvider::setCurrent(&fonts);
        Environment::shared().setBeepHandler([this] { ++beeps; });
        book = WorkbookMgr::initNew("UNTITLED-1");
        book->setListener(&selection);
        sheet = book->theSheet();
        panel = std::make_unique<CellFormatPanel>();
    }
    // The panel goes while the workbook and the shared inspector controller still exist, and the
    // workbook goes after both.
    ~CellFormatPanelTest() override {
        panel.reset();
        InspectorController::destroyShared();
        // The selection member is declared after the workbook, so implicit destruction would
        // remove the listener first. Resetting here lets the workbook end while its listener is
        // still alive.
        book.reset();
        // The handler captures this fixture; left installed, a later beep would count into a
        // destroyed object.
        Environment::shared().setBeepHandler({});
        FontProvider::setCurrent(nullptr);
    }

    void put(const char* cell, const char* text) { sheet->setCellString(text, at(cell), 0, nullptr, nullptr, 0, 0); }
    // The user selects the range with the current cell, and the view tells
    // the open inspector.
    void select(const char* from, const char* to, const char* current) {
        selection.selStart = at(from);
        selection.selEnd = at(to);
        sheet->setCellAddress(at(current));
        // The format loaded is that of the current cell, while the range travels as its two
        // corners. In a range with mixed formats the panel therefore shows the current cell's
        // format, not that of the upper left corner.
        panel->setFormat(sheet->getFormatForAddress(at(current)), at(from), at(to), *sheet);
    }
    const Format& format(const char* cell) { return sheet->getFormatForAddress(at(cell)); }
    DisplayFormatTable& table() { return book->document().displayFormats; }
    void edit(QLineEdit* field, const char* text) {
        field->setText(QString::fromUtf8(text));
        // QLineEdit::setText() does not emit editingFinished, so the signal is sent by hand;
        // without it the page would not learn that an edit has ended.
        emit field->editingFinished();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    PinnedWorkbookWorld world;
    FixedFontProvider fonts;
    std::unique_ptr<WorkbookMgr> book;
    SelectionListener selection;
    // Borrowed from the workbook, not owned. It must not be used once the workbook is reset, and a
    // test that moves to an added sheet has to repoint it, since put(), select() and format() all
    // go through it.
    Sheet* sheet = nullptr;
    std::unique_ptr<CellFormatPanel> panel;
    int beeps = 0;
};

}  // namespace

TEST_F(CellFormatPanelTest, LoadsAndPreviewsWithoutAddingCellsOrFormats) {
    panel->openFormatPanel();
    ASSERT_TRUE(panel->isActive());
    // Counted after the panel has opened and before the first selection, so the comparison below
    // covers the loads, the negative form and the quick border.
    const int formats = sheet->cells.formats().count();
    // None of the four positions holds a cell. Looking up their formats and loading them must
    // leave the cell count at zero.
    for (const char* cell : {"A1", "B7", "C3", "Z99"}) select(cell, cell, cell);
    // A negative form without red takes the current cell's colour; an empty
    // position has the default one and gets no cell for it.
    panel->displayFormatController()->selectType(1);
    panel->displayFormatController()->selectGeneralNegative(3);
    // The colour is written straight into the working format; the sample cell is expected to carry
    // it once the border call that follows is done.
    panel->workingFormat().textColor = kBlue;
    panel->quickBorderOutline();
    EXPECT_EQ(sheet->cells.cellCount(), 0u);
    EXPECT_EQ(sheet->cells.formats().count(), formats);
    EXPECT_EQ(panel->sampleCell().getFormat().textColor, kBlue);
}

TEST_F(CellFormatPanelTest, LetsGoOfAClosedWorkbookAndCopesWithFormulaCells) {
    panel->openFormatPanel();
    put("A1", "=1+2");
    select("A1", "A1", "A1");
    // The display string may be null, and building a std::string from a null pointer is undefined,
    // so null becomes an empty text first. The sample shows the formula's value, 1 + 2 = 3,
    // without a second cell appearing in the sheet.
    EXPECT_EQ(std::string(panel->sampleCell().displayString() ? panel->sampleCell().displayString() : ""), "3");
    EXPECT_EQ(sheet->cells.cellCount(), 1u);
    // The panel still has A1 loaded at this point. Its sample must drop the address, and the
    // repaint and the two commands below have no expectation of their own: they just have to
    // return.
    book.reset();
    EXPECT_TRUE(panel->sampleCell().address.isNone());
    panel->view()->grab();  // a repaint reaches nothing of the closed workbook
    panel->apply();
    panel->makeDefaultFormat();
}

TEST_F(CellFormatPanelTest, ControlsLoadFromTheFormatOnlyWhileActive) {
    // Outside the general case the tag is three times the baseline plus the alignment: baseline 1
    // and alignment 2 give 5, baseline 2 and alignment 4 give 10. The alignment 3 row is the
    // exception: it expects the general switch on and tag 1 instead of 9.
    const struct {
        unsigned alignment, baseline, underline;
        bool general;
        int tag;
        const char* underlineTitle;
    } cases[] = {
        {3, 2, 0, true, 1, "None"},
        {2, 1, 1, false, 5, "Single"},
        {0, 0, 2, false, 0, "Double"},
        {4, 2, 3, false, 10, "Wide"},
    };
    put("A1", "1");
    for (const auto& c : cases) {
        Format f;
        f.init();
        f.otherInfo.setAlignment(c.alignment);
        f.otherInfo2.setNbaseLine(c.baseline);
        f.otherInfo2.setUnderline(c.underline);
        // Each round closes the panel first, so the first load meets an inactive panel and the
        // second, after reopening, is the one whose controls are checked.
        panel->deactivate();
        panel->setFormat(f, at("A1"), at("A1"), *sheet);
        EXPECT_EQ(panel->theFormat(), f);  // the working format follows even so
        panel->openFormatPanel();
        panel->setFormat(f, at("A1"), at("A1"), *sheet);
        EXPECT_EQ(panel->smartButton()->isChecked(), c.general) << c.tag;
        EXPECT_EQ(panel->alignmentButton()->tag(), c.tag);
        EXPECT_EQ(panel->underlineMenu()->currentText(), c.underlineTitle);
    }
    // Centre and top from the picker; wrapping and general go off.
    panel->workingFormat().otherInfo2.setWrap(1);
    // Picker tag 7 splits as 2 * 3 + 1, which gives baseline 2 and alignment 1.
    panel->setBaseAndAlign(7);
    EXPECT_EQ(panel->theFormat().otherInfo.alignment(), 1u);
    EXPECT_EQ(panel->theFormat().otherInfo2.nbaseLine(), 2u);
    EXPECT_EQ(panel->theFormat().otherInfo2.wrap(), 0u);
    EXPECT_FALSE(panel->smartButton()->isChecked());
    // Another inspector chosen: loads no longer reach the controls.
    NotificationCenter::defaultCenter().post("VornInspectorChanged", nullptr);
    EXPECT_FALSE(panel->isActive());
}

TEST_F(CellFormatPanelTest, ApplyWithEmptyPositionsUndoesToTheExactFormatsAndRedoes) {
    // B2 alone holds a cell, so the range A1:B2 mixes one stored format with three empty
    // positions. Undo has to restore both kinds.
    put("B2", "5");
    Format red;
    red.init();
    red.textColor = kRed;
    sheet->setRangeToFormat(at("B2"), at("B2"), &red, 0);
    // Both formats are copied by value, because format() returns a reference and the sheet's
    // formats change below.
    const Format defaults = format("A1");
    const Format redFormat = format("B2");
    select("A1", "B2", "A1");
    panel->workingFormat().textColor = kBlue;
    panel->apply();
    for (const char* cell : {"A1", "A2", "B1", "B2"}) EXPECT_EQ(format(cell).textColor, kBlue) << cell;
    EXPECT_EQ(book->undoMgr().undoName().value_or(""), "Undo Apply Format");
    // New unique formats appear before the undo.
    for (ColorWord c = 1; c < 40; ++c) {
        Format other;
        other.init();
        other.bkgColor = c;
        // F9 lies outside A1:B2, so these 39 colours disturb the store of formats and not the
        // range itself. An undo that returned to a stale position in that store would show a wrong
        // format below. The calls must also leave no undo of their own, since the next undo() has
        // to reach Apply Format.
        sheet->setRangeToFormat(at("F9"), at("F9"), &other, 0);
    }
    book->undoMgr().undo();
    EXPECT_EQ(format("B2"), redFormat);
    for (const char* cell : {"A1", "A2", "B1"}) EXPECT_EQ(format(cell), defaults) << cell;
    book->undoMgr().redo();
    for (const char* cell : {"A1", "A2", "B1", "B2"}) EXPECT_EQ(format(cell).textColor, kBlue) << cell;
}

TEST_F(CellFormatPanelTest, MakeDefaultUndoAndRedoAlternate) {
    put("C3", "1");
    select("C3", "C3", "C3");
    // Entry 0 of the sheet's formats is the default one. It is copied here because making a new
    // default overwrites that entry.
    const Format before = sheet->cells.formats().at(0);
    panel->workingFormat().setBkgColor(kBlue);
    panel->makeDefaultFormat();
    EXPECT_EQ(sheet->cells.formats().at(0).bkgColor, kBlue);
    EXPECT_EQ(book->undoMgr().undoName().value_or(""), "Undo Make Default Format");
    // Two rounds, because a single undo and redo would not show whether the swapped formats are
    // still the right way round the next time.
    for (int round = 0; round < 2; ++round) {
        book->undoMgr().undo();
        EXPECT_EQ(sheet->cells.formats().at(0), before);
        book->undoMgr().redo();
        EXPECT_EQ(sheet->cells.formats().at(0).bkgColor, kBlue);
    }
}

TEST_F(CellFormatPanelTest, QuickBordersChooseTheLineKindFromTheMenu) {
    select("A1", "A1", "A1");
    // Line kind 0 draws nothing, so a quick border asked for under it moves the menu to Single and
    // the format to kind 1. Kind 2, chosen further down, is kept.
    panel->borderMenu()->setCurrentIndex(0);
    panel->quickBorderTopBottom();
    EXPECT_EQ(panel->borderMenu()->currentText(), "Single");
    EXPECT_EQ(panel->theFormat().otherInfo.border(), 1u);
    // Each set edge counts 1, so a sum of 2 proves both edges of the pair and a sum of 0 proves
    // neither.
    EXPECT_EQ(panel->theFormat().otherInfo.topBorder() + panel->theFormat().otherInfo.bottomBorder(), 2u);
    EXPECT_EQ(panel->theFormat().otherInfo.leftBorder() + panel->theFormat().otherInfo.rightBorder(), 0u);
    panel->borderMenu()->setCurrentIndex(2);
    panel->quickBorderLeftRight();
    EXPECT_EQ(panel->borderMenu()->currentText(), "Double");
    EXPECT_EQ(panel->theFormat().otherInfo.border(), 2u);
    // Edges chosen under line kind 0 switch it to a single line.
    panel->setBorderFormat(0);
    EXPECT_EQ(panel->borderButton()->borderPattern(), 0);
    // The edge is set on the button alone; setBorders() is what carries the button's edges into
    // the working format.
    panel->borderButton()->setTop(1);
    panel->setBorders();
    EXPECT_EQ(panel->theFormat().otherInfo.border(), 1u);
    EXPECT_EQ(panel->borderMenu()->currentText(), "Single");
}

TEST_F(CellFormatPanelTest, AnArmedThickOutlineAppliesWithoutEdgesThenOutlines) {
    // C3 is the middle of B2:D4 and touches no side of the range, so arming the outline must leave
    // its edges empty.
    select("B2", "D4", "C3");
    panel->borderMenu()->setCurrentIndex(2);
    panel->outlineSelection();
    EXPECT_TRUE(panel->isOutline());
    EXPECT_EQ(panel->borderButton()->borderPattern(), 0);  // the middle cell has no share of it
    select("B2", "D4", "B2");
    panel->borderMenu()->setCurrentIndex(2);
    panel->outlineSelection();
    ASSERT_TRUE(panel->isOutline());
    // B2 is the upper left corner of the range, so its share of the outline is the top and the
    // left edge, 1 + 1.
    EXPECT_EQ(panel->theFormat().otherInfo.topBorder() + panel->theFormat().otherInfo.leftBorder(), 2u);
    panel->workingFormat().textColor = kBlue;
    panel->apply();
    EXPECT_FALSE(panel->isOutline());
    // The last undo step is the outline's, not Apply Format, because the border is drawn after the
    // format has been applied.
    EXPECT_EQ(book->undoMgr().undoName().value_or(""), "Undo Thick Border");
    EXPECT_EQ(format("C3").textColor, kBlue);
    // The working format held B2's top and left edges when it was applied. They must not spread
    // over the range, or C3 would have lines inside the outline.
    EXPECT_EQ(format("C3").otherInfo.topBorder() + format("C3").otherInfo.leftBorder(), 0u);
    EXPECT_EQ(format("B2").otherInfo.topBorder(), 1u);
    EXPECT_EQ(format("B2").otherInfo.border(), 2u);
    // D4 is the lower right corner and gets the opposite pair of edges from B2.
    EXPECT_EQ(format("D4").otherInfo.bottomBorder() + format("D4").otherInfo.rightBorder(), 2u);
}

TEST_F(CellFormatPanelTest, PrecisionAndCurrencySymbolBuildThePattern) {
    panel->openFormatPanel();
    put("A1", "-1234.5");
    select("A1", "A1", "A1");
    DisplayFormatController& page = *panel->displayFormatController();
    page.selectType(1);
    page.selectGeneralNegative(0);
    // Zero decimals keep the point, giving "#,##0." in the first and last sections; the middle
    // section, for zero, stays as it is.
    edit(page.numericPrecision(), "0");
    EXPECT_EQ(page.resultPattern(), "#,##0.;0;-#,##0.");
    for (const char* bad : {"-1", "abc"}) {
        edit(page.numericPrecision(), bad);
        EXPECT_EQ(page.numericPrecision()->text(), "0");
    }
    // More than fifteen decimals are cut to 15, and the field shows the value actually used.
    edit(page.numericPrecision(), "99");
    EXPECT_EQ(page.numericPrecision()->text(), "15");

    page.selectType(2);
    page.suffixSwitch()->setChecked(true);
    // The switch is set and its action then called directly, as a click would do both. Prefix and
    // suffix exclude each other, so the prefix switch must go off.
    page.setSuffix(true);
    EXPECT_FALSE(page.prefixSwitch()->isChecked());
    edit(page.currencySymb(), "kr");
    EXPECT_EQ(page.resultPattern(), "#,##0.00kr;0.00kr;#,##0.00kr");
    // An empty symbol is allowed: it disappears from all three sections and leaves the bare number
    // pattern.
    edit(page.currencySymb(), "");
    EXPECT_EQ(page.resultPattern(), "#,##0.00;0.00;#,##0.00");
}

TEST_F(CellFormatPanelTest, ApplyingTheSameFormatTwiceAddsOneTableEntry) {
    panel->openFormatPanel();
    put("A1", "3");
    put("A2", "4");
    // A new entry goes to the end of the table, so its index equals the count from before. With 40
    // entries at first, both cells would get index 40 and the count would end at 41.
    const int entries = table().count();
    select("A1", "A1", "A1");
    DisplayFormatController& page = *panel->displayFormatController();
    page.selectType(2);
    edit(page.currencyPrecision(), "1");
    panel->apply();
    // Selecting A2 loads that cell's own format, so the type and the precision are chosen again to
    // build an equal pattern from scratch.
    select("A2", "A2", "A2");
    page.selectType(2);
    edit(page.currencyPrecision(), "1");
    panel->apply();
    EXPECT_EQ(table().count(), entries + 1);
    EXPECT_EQ(format("A1").displayFormat, entries);
    EXPECT_EQ(format("A2").displayFormat, entries);
    // Loading an applied cell and applying again reuses its entry too.
    select("A1", "A1", "A1");
    panel->apply();
    EXPECT_EQ(table().count(), entries + 1);
}

TEST_F(CellFormatPanelTest, AFormatThePageCannotReadKeepsItsIndexOnApply) {
    panel->openFormatPanel();
    put("A1", "1");
    put("B1", "2");
    int number03 = -1;
    // The loop does not stop at a match, so the last entry of that name counts. If there is none,
    // -1 stays and the assertion ends the test.
    for (int i = 0; i < table().count(); ++i)
        if (std::string(table().nameAtIndex(i)) == "Number03") number03 = i;
    ASSERT_GE(number03, 0);
    Format odd;
    odd.init();
    odd.displayFormat = number03;
    sheet->setRangeToFormat(at("B1"), at("B1"), &odd, 0);
    select("A1", "A1", "A1");
    panel->displayFormatController()->selectType(1);  // a Numeric builder is left from A1
    select("B1", "B1", "B1");
    // Number03 belongs to no type the page knows, so it falls to row 7, which takes the names that
    // match nothing else. Without a result, apply() must leave the index alone instead of using
    // the builder left from A1.
    EXPECT_EQ(panel->displayFormatController()->selectedType(), 7);
    EXPECT_FALSE(panel->displayFormatController()->hasResult());
    panel->apply();
    EXPECT_EQ(format("B1").displayFormat, number03);
    // An index outside the table fares the same.
    Format outside;
    outside.init();
    outside.displayFormat = table().count() + 50;
    // Puts a Numeric builder back, so that loading the next format again has something to discard.
    panel->displayFormatController()->selectType(1);
    panel->setFormat(outside, at("C1"), at("C1"), *sheet);
    EXPECT_EQ(panel->displayFormatController()->selectedType(), 7);
    EXPECT_FALSE(panel->displayFormatController()->hasResult());
    // The page's own apply is called here, not the panel's. With nothing built it must leave the
    // working format's index as loaded, even though no table entry has it.
    panel->displayFormatController()->apply(*sheet);
    EXPECT_EQ(panel->theFormat().displayFormat, table().count() + 50);
}

TEST_F(CellFormatPanelTest, DateRowsComeFromTheWorkbooksNamesAndApplyOnce) {
    panel->openFormatPanel();
    put("A1", "0");
    // 86400 is the number of seconds in a day, so the two cells lie one day apart.
    put("A2", "86400");
    select("A1", "A1", "A1");
    // The second name beginning "Date" (the user's settings may fill the
    // patterns), with the pattern of its first entry.
    std::vector<std::string> names;
    std::string second;
    for (int i = 0; i < table().count(); ++i) {
        const std::string name = table().nameAtIndex(i);
        // rfind() with position 0 tests for a prefix. A name already seen is skipped, so the list
        // holds each name once in table order, as the rows of the page do.
        if (name.rfind("Date", 0) != 0 || std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        // Runs when the second distinct name has just been added, so it takes the pattern of that
        // name's first entry.
        if (names.size() == 2) second = table().patternAtIndex(i);
    }
    ASSERT_GE(names.size(), 2u);
    const DateDisplayFormatter shown(second);
    DisplayFormatController& page = *panel->displayFormatController();
    page.selectType(6);
    QListWidget* rows = page.dateScroller();
    ASSERT_EQ(rows->count(), static_cast<int>(names.size()));
    // A number in the cell: the rows show today's date (pinned).
    EXPECT_EQ(rows->item(1)->text().toStdString(), shown.stringFor(std::trunc(Environment::shared().now())));
    rows->setCurrentRow(1);
    EXPECT_EQ(page.resultPattern(), second);
    const int entries = table().count();
    panel->apply();
    EXPECT_EQ(std::string(sheet->cells.findCell(at("A1"))->displayString()), shown.stringFor(0.0));
    select("A2", "A2", "A2");
    page.selectType(6);
    page.dateScroller()->setCurrentRow(1);
    panel->apply();
    EXPECT_EQ(std::string(sheet->cells.findCell(at("A2"))->displayString()), shown.stringFor(86400.0));
    // Both applies together add one entry: the second finds the one the first has added.
    EXPECT_EQ(table().count(), entries + 1);
}

TEST_F(CellFormatPanelTest, APickedNegativeColourSurvivesFormsWithoutRed) {
    constexpr ColorWord kGreen = 0x00ff00;
    panel->openFormatPanel();
    put("A1", "-5");
    select("A1", "A1", "A1");
    // Taken before anything is picked, as this is the colour the format must fall back to at the
    // end.
    const ColorWord cellColour = format("A1").altColor;
    DisplayFormatController& page = *panel->displayFormatController();
    page.selectType(2);
    // The well is given its colour from code, so the page's action for it is called explicitly.
    page.currencyColourWell()->setTbColor(kGreen);
    page.setCurNegColor();
    // Form 3 has no red in its pattern and leaves the picked green alone. Form 1 sets red in both
    // the format and the well, which ends the pick, so form 0 then returns to the cell's own
    // colour.
    page.selectCurrencyNegative(3);
    EXPECT_EQ(panel->theFormat().altColor, kGreen);
    EXPECT_EQ(page.resultPattern(), "$#,##0.00;($#,##0.00)");
    page.selectCurrencyNegative(1);
    EXPECT_EQ(panel->theFormat().altColor, kRed);
    EXPECT_EQ(page.currencyColourWell()->getTbColor(), kRed);
    page.selectCurrencyNegative(0);  // the picked colour no longer holds
    EXPECT_EQ(panel->theFormat().altColor, cellColour);
}

TEST_F(CellFormatPanelTest, NegativeFormRowsShowTheUnroundedSample) {
    panel->openFormatPanel();
    put("A1", "1234567.891");
    select("A1", "A1", "A1");
    const QListWidget* rows = panel->displayFormatController()->numericScroller();
    ASSERT_EQ(rows->count(), 5);
    // The cell is positive, but the rows show how its negative would look. 1234567.891 gives
    // -1,234,567.89 with two decimals; a sample cut to six significant digits would give
    // -1,234,570.00 instead.
    EXPECT_EQ(rows->item(0)->text(), "-1,234,567.89");
}

TEST_F(CellFormatPanelTest, EqualOrEmptySeparatorsAreRefused) {
    panel->openFormatPanel();
    put("A1", "1");
    select("A1", "A1", "A1");
    DisplayFormatController& page = *panel->displayFormatController();
    page.selectType(1);
    const std::string pattern = page.resultPattern();
    // Set without the signal, so nothing reacts until the decimal field is edited. By then both
    // fields hold a point, the edit is refused with a beep, and the thousand field returns to its
    // comma.
    page.thousandSeperator()->setText(".");
    edit(page.decimalSeperator(), ".");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(page.thousandSeperator()->text(), ",");
    EXPECT_EQ(page.decimalSeperator()->text(), ".");
    edit(page.decimalSeperator(), "");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(page.resultPattern(), pattern);
}

TEST_F(CellFormatPanelTest, SizesChangeAtOnceWithoutUndo) {
    select("B2", "C3", "B2");
    const std::size_t undos = book->undoMgr().numberOfUndos();
    panel->setRowSize(31);
    panel->setColSize(77);
    // Sizes are indexed from 0: rows 2 and 3 are indexes 1 and 2, and column C is index 2.
    EXPECT_EQ(sheet->cells.rowSizes().sizeOf(1), 31);
    EXPECT_EQ(sheet->cells.rowSizes().sizeOf(2), 31);
    EXPECT_EQ(sheet->cells.columnSizes().sizeOf(2), 77);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), undos);
}

TEST_F(CellFormatPanelTest, SortRefusesWrongKeysAndSelectsTheField) {
    const CellAddress ul = at("B2"), lr = at("D6");
    panel->prepareSort(*sheet, ul, lr);
    EXPECT_EQ(panel->sortRangeField()->text(), "B2:D6");
    EXPECT_EQ(panel->keyField(0)->text(), "B2");
    // open() returns at once, unlike exec(), so the test can fill in the fields while the dialog
    // is showing.
    panel->sortDialog()->open();
    // The refused keys are an empty first key, an address outside B2:D6, a text that is no
    // address, one far too large and one with row 0. The selected field is the first wrong one;
    // correct keys before it are passed over.
    const struct {
        const char* keys[3];
        int selected;
    } cases[] = {
        {{"", "", ""}, 0}, {{"A1", "", ""}, 0}, {{"1A", "", ""}, 0}, {{"B2", "ZZZZZ99999", ""}, 1},
        {{"B2", "C3", "A0"}, 2},
    };
    for (const auto& c : cases) {
        const int before = beeps;
        for (int i = 0; i < 3; ++i) panel->keyField(i)->setText(QString::fromUtf8(c.keys[i]));
        panel->sortOk();
        EXPECT_EQ(beeps, before + 1) << c.keys[0];
        EXPECT_TRUE(panel->sortDialog()->isVisible());
        QLineEdit* field = panel->keyField(c.selected);
        EXPECT_EQ(field->selectedText(), field->text()) << c.keys[0];
        EXPECT_FALSE(panel->sortResult());
    }
    // An empty second or third key is accepted and becomes -1; just the first key is required.
    for (int i = 0; i < 3; ++i) panel->keyField(i)->setText(i == 0 ? "C4" : "");
    panel->sortByGroup()->button(1)->setChecked(true);
    panel->sortOk();
    EXPECT_FALSE(panel->sortDialog()->isVisible());
    const std::optional<SortRequest> rows = panel->sortResult();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->by, 1);
    // Keys count from the range's corner, not from the sheet's: C is column index 2 and B is 1, so
    // C4 gives 1.
    EXPECT_EQ(rows->key1, 1);  // the second column
    EXPECT_EQ(rows->key2, -1);
    EXPECT_EQ(rows->key3, -1);
    // The same range keeps the choices; columns count the keys in rows.
    panel->prepareSort(*sheet, ul, lr);
    EXPECT_EQ(panel->keyField(0)->text(), "C4");
    panel->sortByGroup()->button(0)->setChecked(true);
    panel->orderGroup(0)->button(1)->setChecked(true);
    panel->hasTitlesSwitch()->setChecked(true);
    panel->sortOk();
    const std::optional<SortRequest> columns = panel->sortResult();
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->by, 0);
    // The same key C4 now counts by row: row 4 less row 2 gives 2.
    EXPECT_EQ(columns->key1, 2);  // the third row
    EXPECT_EQ(columns->order1, 1);
    EXPECT_EQ(columns->hasTitles, 1);
    // Another range starts afresh, and so does the same range on another
    // sheet.
    panel->prepareSort(*sheet, at("A1"), at("A9"));
    EXPECT_EQ(panel->keyField(0)->text(), "A1");
    EXPECT_FALSE(panel->hasTitlesSwitch()->isChecked());
    EXPECT_EQ(panel->sortByGroup()->checkedId(), 0);
    // A5 differs from the starting key, so the A1 read at the end can come just from a fresh start
    // and not from a leftover.
    panel->keyField(0)->setText("A5");
    book->addSheet();
    Sheet* other = book->theSheet();
    ASSERT_NE(other, sheet);
    panel->prepareSort(*other, at("A1"), at("A9"));
    EXPECT_EQ(panel->keyField(0)->text(), "A1");
}

TEST_F(CellFormatPanelTest, TheSortCommandRunsThePanelModally) {
    put("A1", "3");
    put("A2", "1");
    put("A3", "2");
    selection.selStart = at("A1");
    selection.selEnd = at("A3");
    setSortPanel(panel.get());
    // sortRange() blocks in the modal panel, so the answer has to be queued beforehand; the zero
    // timer fires once the panel's own event loop runs.
    QTimer::singleShot(0, [this] {
        panel->sortByGroup()->button(1)->setChecked(true);
        panel->sortOk();
    });
    book->sortRange();
    EXPECT_EQ(sheet->getCellString(at("A1")), "1");
    EXPECT_EQ(sheet->getCellString(at("A3")), "3");
    // Cancelling sorts nothing.
    QTimer::singleShot(0, [this] { panel->sortCancel(); });
    book->sortRange();
    EXPECT_EQ(sheet->getCellString(at("A1")), "1");
    // The registration is not tied to the fixture, which owns the panel, so it is withdrawn before
    // the panel is destroyed.
    setSortPanel(nullptr);
}

// The workbook's named formats: each new sheet registers them, and the
// inspector offers them by name; choosing one makes it the working format,
// and a row outside the list changes nothing.
TEST_F(CellFormatPanelTest, NamedFormatsAreRegisteredAndOfferedByName) {
    Format bold = sheet->cells.formats().at(0);
    bold.textColor = kRed;
    bold.otherInfo2.setUnderline(2);
    NamedFormat heading;
    heading.setName("Heading", bold);
    // Added to the document directly, after the first sheet exists, so that sheet's count does not
    // include it. The added sheet must have exactly one more, in its last position.
    book->document().namedFormatList.push_back(heading);
    const int formats = sheet->cells.formats().count();
    book->addSheet();
    Sheet* added = book->theSheet();
    ASSERT_NE(added, sheet);
    EXPECT_EQ(added->cells.formats().count(), formats + 1);
    EXPECT_EQ(added->cells.formatAt(added->cells.formats().count() - 1), bold);

    panel->openFormatPanel();
    // Repoints the fixture's sheet so that select() and format() work on the added one.
    sheet = added;
    select("B2", "B2", "B2");
    QListWidget* browser = panel->namedFormatBrowser();
    ASSERT_EQ(browser->count(), 1);
    EXPECT_EQ(browser->item(0)->text(), QStringLiteral("Heading"));
    const Format before = panel->theFormat();
    // With one name in the list, -1 and 1 are the nearest rows outside it on either side.
    for (const int outside : {-1, 1}) {
        panel->useNamedFormat(outside);
        EXPECT_EQ(panel->theFormat(), before);
    }
    emit browser->itemClicked(browser->item(0));
    EXPECT_EQ(panel->theFormat(), bold);
    EXPECT_EQ(panel->sampleCell().getFormat().textColor, kRed);
    EXPECT_EQ(panel->underlineMenu()->currentText(), QStringLiteral("Double"));
    // Nothing reaches the sheet before Apply.
    EXPECT_NE(format("B2"), bold);
}

}  // namespace vorn
