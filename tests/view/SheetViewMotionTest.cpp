// Keyboard motion of the current cell: one-step moves, walking and wrapping
// inside a selected block, growing the sheet past its last row, and what
// Return and Enter do under each setting.

#include "SheetViewTestSupport.h"

#include "engine/Sheet.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/VornDefaults.h"
#include "view/MotionSettings.h"

#include <QKeyEvent>
#include <QTest>

#include <string>

namespace vorn {

namespace {

// Turns key presses into cursor motion and checks the result at two levels. Some tests send keys
// to the view and compare its current cell, its selection corners and the sheet's own current
// cell. Others call eventToCode or endKeyToCode directly and compare the motion code. Both kinds
// run from tables whose rows state the starting state, the press and the expected outcome. The
// Return and Enter choices sit in the shared variables whatReturnDoes and whatEnterDoes, so a test
// about them sets or reads them before it asks for a code.
struct MoveCase {
    const char* name;
    // Only ul is checked to tell a block case from a plain one, so a case with a block must fill
    // in both corners.
    CellAddress ul, lr;  // the selection, or none
    CellAddress from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    CellAddress to;
};

// Row comes first, the reverse of the written name: A(4, 2) is C5.
constexpr CellAddress A(std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); }
constexpr CellAddress none = CellAddress::none();

// Rows and columns count from 0: B2 is (1, 1).
const MoveCase moveCases[] = {
    {"C5 down", none, none, A(4, 2), Qt::Key_Down, Qt::NoModifier, A(5, 2)},
    {"row 1 up stays", none, none, A(0, 2), Qt::Key_Up, Qt::NoModifier, A(0, 2)},
    {"column A left stays", none, none, A(3, 0), Qt::Key_Left, Qt::NoModifier, A(3, 0)},
    {"Tab right", none, none, A(3, 0), Qt::Key_Tab, Qt::NoModifier, A(3, 1)},
    {"block D2 right wraps to B3", A(1, 1), A(3, 3), A(1, 3), Qt::Key_Right, Qt::NoModifier, A(2, 1)},
    {"block D4 right returns to B2", A(1, 1), A(3, 3), A(3, 3), Qt::Key_Right, Qt::NoModifier, A(1, 1)},
    {"block B4 down returns to B2", A(1, 1), A(3, 3), A(3, 1), Qt::Key_Down, Qt::NoModifier, A(1, 1)},
    {"block B2 left stays", A(1, 1), A(3, 3), A(1, 1), Qt::Key_Left, Qt::NoModifier, A(1, 1)},
    {"block C2 up goes to B4", A(1, 1), A(3, 3), A(1, 2), Qt::Key_Up, Qt::NoModifier, A(3, 1)},
    {"block shift-left to first column", A(1, 1), A(3, 3), A(2, 3), Qt::Key_Left, Qt::ShiftModifier, A(2, 1)},
};

} // namespace

class SheetViewMotionTest : public SheetViewFixture {};

TEST_F(SheetViewMotionTest, KeysMoveTheCurrentCellAndWalkASelectedBlock) {
    for (const MoveCase& c : moveCases) {
        SCOPED_TRACE(c.name);
        if (c.ul.isNone())
            makeCurrent(c.from);
        else
            view->setRange(c.ul, c.lr, c.from, 0);
        // The cases share one view, so a start that did not take effect would make the key's
        // result meaningless; the test stops here instead.
        ASSERT_EQ(view->theCellAddress(), c.from);
        // Inside block B2:D4, Up from the top of column C, (1, 2), goes to the bottom of the
        // column before, (3, 1). The ends are not symmetric: Right from D4 wraps to B2, but Left
        // from B2 stays there.
        QTest::keyClick(view, c.key, c.modifiers);
        EXPECT_EQ(view->theCellAddress(), c.to);
        // The sheet keeps a current cell of its own beside the view's, and a motion has to change
        // both.
        EXPECT_EQ(sheet->currentCell, c.to);
        if (!c.ul.isNone()) {
            // Walking inside the block keeps it selected.
            EXPECT_EQ(view->upperLeftCorner(), c.ul);
            EXPECT_EQ(view->lowerRightCorner(), c.lr);
        }
    }
}

TEST_F(SheetViewMotionTest, ShiftDownWithoutSelectionGoesToTheEdgeOfTheDataBlock) {
    // Numbers fill rows 2 to 5 of column B, so the first jump from row 2 stops at row 5, the last
    // cell before the gap.
    for (std::uint32_t row = 2; row <= 5; ++row) sheet->cells.newCell(at(row, 1))->setNumber(row);
    makeCurrent(at(2, 1));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view->theCellAddress(), at(5, 1));
    // From the block's end over empty cells to the sheet's last row.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view->theCellAddress(), at(std::uint32_t(view->totalRows() - 1), 1));
}

TEST_F(SheetViewMotionTest, ShiftDownPassesCellsThatHoldOnlyAFormat) {
    sheet->cells.newCell(at(2, 1))->setNumber(1);
    sheet->cells.setCellToColor(at(6, 1), 0x0000ff);  // a cell, but no value
    sheet->cells.newCell(at(9, 1))->setNumber(2);
    makeCurrent(at(2, 1));
    // Row 3 holds nothing, so the jump looks for the next value below. If the coloured cell at row
    // 6 counted as data, the cursor would stop there and not at row 9.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view->theCellAddress(), at(9, 1));
}

TEST_F(SheetViewMotionTest, DownOnTheLastRowGrowsTheSheetByOneStep) {
    GlobalFormat* format = sheet->getGlobalFormat();
    format->numRows = 20;
    // The row count was written straight into the format, so the row positions have to be worked
    // out again before the view relies on them.
    sheet->cells.rowSizes().recalcStarts();
    makeCurrent(at(19, 2));
    QTest::keyClick(view, Qt::Key_Down);
    // With 20 rows the last index is 19, and Down asks for row 20. The sheet goes to 32 rows and
    // not 21, so one growth step adds several rows while the cursor still moves by one.
    EXPECT_EQ(view->totalRows(), 32);
    EXPECT_EQ(view->theCellAddress(), at(20, 2));
    // The view grew with the sheet.
    EXPECT_GE(view->height(), int(sheet->totalHeight()));
}

TEST_F(SheetViewMotionTest, HomeReturnsToTheCellMarkedWithControlEscape) {
    makeCurrent(at(3, 3));
    QTest::keyClick(view, Qt::Key_Escape, Qt::MetaModifier);
    // The block and its current cell lie away from the marked cell, so Home has to both move the
    // cursor and drop the selection to pass.
    view->setRange(at(6, 1), at(8, 4), at(7, 2), 0);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->theCellAddress(), at(3, 3));
    EXPECT_TRUE(view->upperLeftCorner().isNone());
}

namespace {

// ReturnEndsEntry stands for a Return that finishes typing in the field. It is a separate value
// because it is mapped by endKeyToCode and not by eventToCode, and the same setting can give
// another result there.
enum class Press { Return, ShiftReturn, AltReturn, Enter, ShiftEnter, ReturnEndsEntry };

struct SettingCase {
    int returnSetting;
    int enterSetting;
    Press press;
    bool rangeSelected;
    int code;
};

// Return setting 3 shows why the kind of press matters: on the sheet it moves down, but at the end
// of an entry it stays without a range and goes right within one. Settings 0 and 7 fall back to
// down. For Enter, Shift reverses the direction, down to up and right to left, while a setting
// that stays put still stays. Enter setting 2 moves only when a range is selected.
const SettingCase settingCases[] = {
    {1, 0, Press::Return, false, kMotionRight},
    {2, 0, Press::Return, false, kMotionDown},
    {3, 0, Press::Return, false, kMotionDown},
    {4, 0, Press::Return, false, kMotionStay},
    {0, 0, Press::Return, false, kMotionDown},
    {7, 0, Press::Return, true, kMotionDown},
    {1, 0, Press::ReturnEndsEntry, false, kMotionRight},
    {2, 0, Press::ReturnEndsEntry, false, kMotionDown},
    {3, 0, Press::ReturnEndsEntry, false, kMotionStay},
    {3, 0, Press::ReturnEndsEntry, true, kMotionRight},
    {4, 0, Press::ReturnEndsEntry, true, kMotionStay},
    {0, 0, Press::ReturnEndsEntry, false, kMotionDown},
    {0, 1, Press::Enter, false, kMotionDown},
    {0, 1, Press::ShiftEnter, false, kMotionUp},
    {0, 2, Press::Enter, false, kMotionStay},
    {0, 2, Press::Enter, true, kMotionRight},
    {0, 2, Press::ShiftEnter, false, kMotionStay},
    {0, 2, Press::ShiftEnter, true, kMotionLeft},
    {0, 3, Press::Enter, false, kMotionRight},
    {0, 3, Press::ShiftEnter, false, kMotionLeft},
    {0, 4, Press::Enter, true, kMotionStay},
    {0, 4, Press::ShiftEnter, true, kMotionStay},
    {0, 0, Press::Enter, false, kMotionDown},
    {0, 0, Press::ShiftEnter, false, kMotionUp},
    {1, 1, Press::ShiftReturn, false, kMotionShiftReturn},
    {1, 1, Press::AltReturn, false, kMotionAltReturn},
};

// Builds the event or text movement for a press and returns its motion code without involving a
// view, so the selection is passed in as a plain flag.
int codeOf(Press press, bool rangeSelected) {
    const auto key = [rangeSelected](int k, Qt::KeyboardModifiers m) {
        const QKeyEvent event(QEvent::KeyPress, k, m, k == Qt::Key_Enter || k == Qt::Key_Return ? "\r" : "");
        return eventToCode(&event, rangeSelected);
    };
    switch (press) {
    case Press::Return: return key(Qt::Key_Return, Qt::NoModifier);
    case Press::ShiftReturn: return key(Qt::Key_Return, Qt::ShiftModifier);
    case Press::AltReturn: return key(Qt::Key_Return, Qt::AltModifier);
    case Press::Enter: return key(Qt::Key_Enter, Qt::KeypadModifier);
    case Press::ShiftEnter: return key(Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
    case Press::ReturnEndsEntry: return endKeyToCode(kReturnTextMovement, rangeSelected);
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here.
    return -2;
}

} // namespace

TEST_F(SheetViewMotionTest, ReturnAndEnterFollowTheirSettings) {
    for (const SettingCase& c : settingCases) {
        SCOPED_TRACE(testing::Message() << "return " << c.returnSetting << " enter " << c.enterSetting << " press "
                                        << int(c.press) << " range " << c.rangeSelected);
        // Both settings must be in place before codeOf runs, because the mapping takes them from
        // these variables and not from its arguments.
        whatReturnDoes = c.returnSetting;
        whatEnterDoes = c.enterSetting;
        EXPECT_EQ(codeOf(c.press, c.rangeSelected), c.code);
    }
}

TEST_F(SheetViewMotionTest, ReturnAtTheEndOfAnEntryWalksTheSelectionWithSettingThree) {
    whatReturnDoes = 3;
    makeCurrent(at(2, 2));
    // Calling codeDown with the text movement acts as the end of an entry without typing one. With
    // no range, setting 3 leaves the cursor at (2, 2).
    view->codeDown(kReturnTextMovement);
    EXPECT_EQ(view->theCellAddress(), at(2, 2));
    view->setRange(at(1, 1), at(2, 2), at(1, 1), 0);
    // With B2:C3 selected the same call steps right, from (1, 1) to (1, 2).
    view->codeDown(kReturnTextMovement);
    EXPECT_EQ(view->theCellAddress(), at(1, 2));
    // Return pressed on the sheet itself moves down.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->theCellAddress(), at(2, 2));
}

TEST_F(SheetViewMotionTest, EnterOnTheKeypadMovesAsTheSettingSays) {
    whatEnterDoes = 0;
    makeCurrent(at(4, 4));
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view->theCellAddress(), at(5, 4));
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->theCellAddress(), at(4, 4));
    // Shift+Return has its own motion code and is not the reverse of Return, so the cursor does
    // not go up as it did for Shift+Enter.
    QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(view->theCellAddress(), at(4, 4));
}

TEST_F(SheetViewMotionTest, SettingsAreReadFromTheUserDefaults) {
    UserDefaults defaults;
    // Registering comes before the first read, since the values 2 and 1 expected below are the
    // registered ones.
    registerVornDefaults(defaults);
    readMotionSettings(defaults);
    EXPECT_EQ(whatReturnDoes, 2);
    EXPECT_EQ(whatEnterDoes, 1);
    defaults.setInt("WhatReturnDoes", 4);
    defaults.removeObject("WhatEnterDoes");
    // The variables hold what the last read found, so a changed default counts only after another
    // read.
    readMotionSettings(defaults);
    EXPECT_EQ(whatReturnDoes, 4);
    EXPECT_EQ(whatEnterDoes, 1);  // the shipped value still answers
}

TEST_F(SheetViewMotionTest, APrintableKeyStartsAnEntryInTheField) {
    makeCurrent(at(1, 1));
    // With Control the key names a macro instead, and no macro runs.
    QTest::keyClick(view, Qt::Key_A, Qt::MetaModifier);
    // In the key table further down, Meta+A has the same code as a plain A, so the code alone does
    // not tell whether the character reaches the field.
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_7, Qt::NoModifier);
    EXPECT_EQ(field->stringValue(), "7");
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(view->theCellAddress(), at(1, 1));
}

TEST_F(SheetViewMotionTest, ARefusedEntryKeepsTheSheetsCurrentCellWithTheCursor) {
    // Accepted: the entry goes in and both the cursor and the sheet move on.
    makeCurrent(at(1, 1));
    // The first key starts the entry and hands the focus to the field.
    QTest::keyClick(view, Qt::Key_1);
    QTest::keyClicks(field, "2");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sheet->getCellString(at(1, 1)), "12");
    EXPECT_EQ(view->theCellAddress(), at(2, 1));
    EXPECT_EQ(sheet->currentCell, at(2, 1));

    // Refused by the protected sheet: the cursor stays, and the sheet's
    // current cell stays with it rather than taking the requested cell.
    sheet->setProtected(1);
    QTest::keyClick(view, Qt::Key_3);
    QTest::keyClicks(field, "4");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sheet->getCellString(at(2, 1)), "");
    EXPECT_EQ(view->theCellAddress(), at(2, 1));
    EXPECT_EQ(sheet->currentCell, at(2, 1));
}

TEST_F(SheetViewMotionTest, HiddenRowsArePassedOverAndAllHiddenBelowKeepsTheRow) {
    sheet->cells.rowSizes().hide(5, 1);
    makeCurrent(at(4, 2));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->theCellAddress(), at(6, 2));
    // With every row from 7 to the end hidden, Down from row 6 finds no visible row to land on. Up
    // afterwards must still pass over hidden row 5 to reach row 4.
    for (int row = 7; row < view->totalRows(); ++row) sheet->cells.rowSizes().hide(row, 1);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->theCellAddress(), at(6, 2));
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->theCellAddress(), at(4, 2));
}

TEST_F(SheetViewMotionTest, TabSkipsProtectedCellsOfTheSelection) {
    sheet->cells.setCellToMode(at(1, 1), 5);
    sheet->setProtected(1);
    sheet->setSkipProtected(1);
    view->setRange(at(0, 0), at(2, 2), at(0, 0), 0);
    // Tab passes (0, 1), (0, 2) and (1, 0), which are protected, before it reaches (1, 1).
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->theCellAddress(), at(1, 1));
    // The only editable cell: the walk comes round to it again.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->theCellAddress(), at(1, 1));
}

TEST_F(SheetViewMotionTest, SkippingProtectedCellsOfAHugeSelectionWalksOnlyItsCells) {
    GlobalFormat* format = sheet->getGlobalFormat();
    format->numRows = 1000000;
    format->numCols = 2000;
    sheet->cells.rowSizes().recalcStarts();
    sheet->cells.columnSizes().recalcStarts();
    sheet->cells.setCellToMode(at(900000, 1500), 5);
    sheet->cells.setCellToMode(at(3, 7), 0);  // an existing but protected cell
    sheet->setProtected(1);
    sheet->setSkipProtected(1);
    // The range spans 1,000,000 by 2,000 addresses. Counted along the rows, the target is 900000 *
    // 2000 + 1500 = 1,800,001,500 steps from the start, so the test ends in reasonable time only
    // if the walk goes through existing cells. The protected cell at (3, 7) comes first on that
    // walk and must be passed over.
    view->setRange(at(0, 0), at(999999, 1999), at(0, 0), 0);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->theCellAddress(), at(900000, 1500));
    // On from there the walk wraps round to the same cell.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->theCellAddress(), at(900000, 1500));
}

TEST_F(SheetViewMotionTest, SetRangeOrdersTheCornersAndKeepsACurrentCellInside) {
    makeCurrent(at(2, 2));
    // Passing none as the current cell keeps the old one if it lies in the new range, as (2, 2)
    // does in B2:D4.
    view->setRange(at(3, 3), at(1, 1), CellAddress::none(), 0);
    EXPECT_EQ(view->upperLeftCorner(), at(1, 1));
    EXPECT_EQ(view->lowerRightCorner(), at(3, 3));
    EXPECT_EQ(view->theCellAddress(), at(2, 2));
    // A range of one cell is not kept as a selection: both corners become none. The old current
    // cell (2, 2) lies outside it, so B2 becomes current.
    view->setRange(at(1, 1), at(1, 1), CellAddress::none(), 0);
    EXPECT_TRUE(view->upperLeftCorner().isNone());
    EXPECT_TRUE(view->lowerRightCorner().isNone());
    EXPECT_EQ(view->theCellAddress(), at(1, 1));
}

TEST_F(SheetViewMotionTest, PageDownMovesByTheVisibleRowsAndStopsOnePastTheEnd) {
    makeCurrent(at(0, 0));
    const VRect visible = view->visibleRect();
    const CellAddress bottom = sheet->pointToAddress(VPoint{visible.x, visible.maxY()});
    // The page is the row at the bottom edge of the visible area less the row of the view's
    // corner. With the corner in row 0 and row 12 at the bottom, it is 12, and Page Down from row
    // 0 lands on row 12.
    const std::uint32_t page = rowOfAddress(bottom) - rowOfAddress(view->corner());
    // A page of 0 would let the moves below pass without any motion, and the second half needs at
    // least 2.
    ASSERT_GT(page, 1u);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->theCellAddress(), at(page, 0));
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(view->theCellAddress(), at(0, 0));

    const int rows = view->totalRows();
    makeCurrent(at(std::uint32_t(rows - 2), 0));
    QTest::keyClick(view, Qt::Key_PageDown);
    // From rows - 2, a page of two or more rows reaches at least index rows, one past the last.
    // The move is held to exactly that row, and the sheet grows to contain it.
    EXPECT_EQ(view->theCellAddress(), at(std::uint32_t(rows), 0));
    EXPECT_GT(view->totalRows(), rows);
}

TEST_F(SheetViewMotionTest, EscapeOnTheSheetPutsTheCellsTextBackIntoTheField) {
    sheet->enterCellString("hello", at(1, 1), 0, nullptr, nullptr);
    makeCurrent(at(1, 1));
    // The field is changed directly and not by typing, so the key goes to the sheet view and not
    // to an entry in progress.
    field->setString("something else", 0);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(field->stringValue(), "hello");
    EXPECT_EQ(view->theCellAddress(), at(1, 1));
}

namespace {

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    // The text is part of the case because the mapping depends on more than the key: a printable
    // character starts an entry, while F5 with no text is ignored.
    const char* text;
    int code;
};

// Command is Ctrl, Alternate is Alt, Control is Meta or Ctrl+Alt.
const KeyCase keyCases[] = {
    {Qt::Key_Up, Qt::NoModifier, "", kMotionUp},
    {Qt::Key_Up, Qt::ShiftModifier, "", kMotionToFirstRow},
    {Qt::Key_Up, Qt::ShiftModifier | Qt::KeypadModifier, "", kMotionToFirstRow},
    {Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier, "", kMotionUp},
    {Qt::Key_Down, Qt::ShiftModifier, "", kMotionToLastRow},
    {Qt::Key_Left, Qt::ShiftModifier, "", kMotionToFirstColumn},
    {Qt::Key_Right, Qt::ShiftModifier, "", kMotionToLastColumn},
    {Qt::Key_Right, Qt::KeypadModifier, "", kMotionRight},
    {Qt::Key_Tab, Qt::NoModifier, "\t", kMotionRight},
    {Qt::Key_Backtab, Qt::ShiftModifier, "", kMotionLeft},
    {Qt::Key_PageUp, Qt::NoModifier, "", kMotionPageUp},
    {Qt::Key_PageDown, Qt::NoModifier, "", kMotionPageDown},
    {Qt::Key_Home, Qt::NoModifier, "", kMotionHome},
    {Qt::Key_Delete, Qt::NoModifier, "", kMotionClear},
    {Qt::Key_Escape, Qt::NoModifier, "\x1b", kMotionReloadField},
    {Qt::Key_Escape, Qt::MetaModifier, "\x1b", kMotionSetHome},
    {Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier, "\x1b", kMotionSetHome},
    {Qt::Key_Escape, Qt::ControlModifier, "\x1b", kMotionReloadField},
    {Qt::Key_Return, Qt::AltModifier, "\r", kMotionAltReturn},
    {Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, "\r", kMotionDown},
    {Qt::Key_A, Qt::NoModifier, "a", kMotionTypeIntoField},
    {Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9", kMotionTypeIntoField},
    {Qt::Key_A, Qt::ControlModifier, "\x01", kMotionIgnore},
    // Control (Ctrl+Alt on X11) makes a control character: the macro key.
    {Qt::Key_J, Qt::ControlModifier | Qt::AltModifier, "\n", kMotionTypeIntoField},
    {Qt::Key_A, Qt::MetaModifier, "\x01", kMotionTypeIntoField},
    {Qt::Key_F5, Qt::NoModifier, "", kMotionIgnore},
    {Qt::Key_Backspace, Qt::NoModifier, "\b", kMotionIgnore},
};

} // namespace

// Ctrl+Alt+Return expects down and not kMotionAltReturn, since the pair counts as Control. That
// result fits Return settings 0, 2 and 3 but not 1 or 4, and this test relies on the setting in
// force when it starts.
TEST_F(SheetViewMotionTest, KeysMapToMotionCodes) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " modifiers " << int(c.modifiers));
        // Decoding as UTF-8 turns the two bytes of the accented e into one character, as a real
        // key event would carry it.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
        EXPECT_EQ(eventToCode(&event, false), c.code);
    }
}

}  // namespace vorn
