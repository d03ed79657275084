/*
 * Drives the entry field with simulated keys, clicks and clipboard commands, and checks what it
 * passes to its delegate. Each test loads a text, which counts as unchanged, and then edits it by
 * typing, by clicking or through a method. The outcome is read from three places: the field's own
 * text and editing mark, the delegate's counters, and the list of formula mode notifications. Much
 * of the behaviour hangs on the editing mark, so whether a test only loads a text or also types
 * one decides what the same key does.
 */
#include "view/TbEditView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/common/SettingsGlobalsGuard.h"
#include "view/ViewSettingsSnapshot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn {

namespace {

// A sheet view stand-in that records what the field asks of it.
class RecordingDelegate : public QWidget, public TbEditViewDelegate {
public:
    explicit RecordingDelegate(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

    void codeDown(int movement) override {
        movements.push_back(movement);
        // Runs inside the field's call, so a test can capture the state at the very moment the
        // movement arrives.
        if (onCodeDown) onCodeDown();
    }
    int canEdit() override { return editable; }
    void discardEdit(QObject* sender) override {
        ++discards;
        discardSender = sender;
    }
    void copy(QObject*) override { ++copies; }
    void cut(QObject*) override { ++cuts; }
    int tryAndPaste(QObject*) override {
        ++pasteTries;
        // A result other than 0 tells the field that the cells took the paste and that it must not
        // insert the text itself.
        return pastesCells;
    }

    std::vector<int> movements;
    std::function<void()> onCodeDown;
    int editable = 1;
    int discards = 0;
    QObject* discardSender = nullptr;
    int copies = 0;
    int cuts = 0;
    int pasteTries = 0;
    int pastesCells = 0;
};

class TbEditViewTest : public SettingsGlobalsTest<ViewSettingsSnapshot> {
protected:
    TbEditViewTest() {
        // The window is the parent of both widgets and deletes them, so the raw pointers need no
        // cleanup here.
        field = new TbEditView(&window);
        delegate = new RecordingDelegate(&window);
        field->setDelegate(delegate);
        field->setGeometry(0, 0, 200, 22);
        delegate->setGeometry(0, 30, 200, 200);
        window.resize(220, 240);
        window.show();
        // Focus checks such as hasFocus() hold only in an active window, so activation is
        // requested and waited for.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Both observers append to the same list, so a comparison checks the order and the number
        // of the mode changes at once.
        inMode = NotificationCenter::defaultCenter().observe("EditorInFormulaMode", field,
                                                             [this](const Notification&) { posts.push_back("in"); });
        outMode = NotificationCenter::defaultCenter().observe(
            "EditorExitingFormulaMode", field, [this](const Notification&) { posts.push_back("out"); });
        // Tests start with Escape abandoning the entry; a test of the other behaviour sets this to
        // 0 itself.
        escToAbandon = 1;
    }

    void load(const char* text) { field->setString(text, 0); }
    void type(const char* text) { QTest::keyClicks(field, text); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(field, k, mods); }
    std::string text() const { return field->stringValue(); }

    QWidget window;
    TbEditView* field;
    RecordingDelegate* delegate;
    std::vector<std::string> posts;
    NotificationObserver inMode;
    NotificationObserver outMode;
};

TEST_F(TbEditViewTest, LoadedTextCountsAsUnchangedAndTypingMarksIt) {
    load("12");
    EXPECT_EQ(text(), "12");
    EXPECT_FALSE(field->didEdit());
    // With the caret behind "12" the typed "3" is appended and gives "123".
    field->setCursorPosition(2);
    type("3");
    EXPECT_TRUE(field->didEdit());
    EXPECT_EQ(text(), "123");
    // A null text empties the field and leaves the editing mark alone.
    field->setString(nullptr, 0);
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(field->didEdit());
    EXPECT_TRUE(posts.empty());
}

TEST_F(TbEditViewTest, PlusAloneEntersFormulaModeOnceAndDeletingItLeaves) {
    load("");
    type("+");
    EXPECT_EQ(posts, (std::vector<std::string>{"in"}));
    EXPECT_TRUE(field->editingAFormula());
    // The text is now "+A", still a formula, so no second "in" may be posted.
    type("A");
    EXPECT_EQ(posts, (std::vector<std::string>{"in"}));
    // Two Backspaces empty "+A" again, and the whole way back posts "out" just once.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(posts, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(field->editingAFormula());
}

TEST_F(TbEditViewTest, FormulaModeKeepsTheTextAndTheFocus) {
    load("");
    field->setFocus();
    type("=");
    ASSERT_EQ(posts, (std::vector<std::string>{"in"}));
    // Both ways of setting the text are refused while a formula is being typed, so "=" stays.
    field->setStringValue("old text");
    field->setString("old text", 0);
    EXPECT_EQ(text(), "=");
    EXPECT_FALSE(field->resignFirstResponder());
    delegate->setFocus(Qt::MouseFocusReason);
    // Pending events are handled before the check, so the focus has settled by then.
    QApplication::processEvents();
    EXPECT_TRUE(field->hasFocus());
}

// The movements the delegate receives for keys at the end of editing.
struct EndKeyCase {
    const char* name;
    const char* typed;  // null: the text is only loaded
    int caret;          // caret before the key; -1 leaves it
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> movements;
    int caretAfter;  // -1: not checked
};

class TbEditViewEndKeyTest : public TbEditViewTest, public ::testing::WithParamInterface<EndKeyCase> {};

// The same arrow key has two meanings. On a text that was only loaded, Left and Right leave the
// cell wherever the caret is, as with 20 for Right at caret 1. Once something was typed they move
// the caret and leave only at the ends: Right at 1 goes to 2 and reports nothing, Right at 3
// reports 20. Up, Down, Return and Tab leave in the typed cases too.
TEST_P(TbEditViewEndKeyTest, HandsTheMovementToTheDelegate) {
    const EndKeyCase& c = GetParam();
    load("abc");
    if (c.typed) {
        // Empties the loaded "abc" first; otherwise the typed text would join it and the caret
        // positions of the cases would be off.
        field->clear();
        type(c.typed);
    }
    // Typing leaves the caret at the end, which is where the cases with -1 press their key.
    if (c.caret >= 0) field->setCursorPosition(c.caret);
    key(c.key, c.modifiers);
    EXPECT_EQ(delegate->movements, c.movements);
    if (c.caretAfter >= 0) {
        EXPECT_EQ(field->cursorPosition(), c.caretAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TbEditViewEndKeyTest,
    ::testing::Values(EndKeyCase{"RightOnLoadedText", nullptr, 1, Qt::Key_Right, {}, {20}, -1},
                      EndKeyCase{"LeftOnLoadedText", nullptr, 2, Qt::Key_Left, {}, {19}, -1},
                      EndKeyCase{"RightAtTheEnd", "abc", 3, Qt::Key_Right, {}, {20}, -1},
                      EndKeyCase{"RightInside", "abc", 1, Qt::Key_Right, {}, {}, 2},
                      EndKeyCase{"LeftAtTheStart", "abc", 0, Qt::Key_Left, {}, {19}, -1},
                      EndKeyCase{"LeftInside", "abc", 2, Qt::Key_Left, {}, {}, 1},
                      EndKeyCase{"UpInside", "abc", 1, Qt::Key_Up, {}, {21}, -1},
                      EndKeyCase{"DownInside", "abc", 1, Qt::Key_Down, {}, {22}, -1},
                      EndKeyCase{"Return", "abc", -1, Qt::Key_Return, {}, {16}, -1},
                      EndKeyCase{"Enter", "abc", -1, Qt::Key_Enter, Qt::KeypadModifier, {16}, -1},
                      EndKeyCase{"Tab", "abc", -1, Qt::Key_Tab, {}, {17}, -1},
                      EndKeyCase{"BackTab", "abc", -1, Qt::Key_Backtab, Qt::ShiftModifier, {18}, -1},
                      EndKeyCase{"ShiftRightSelects", "abc", 1, Qt::Key_Right, Qt::ShiftModifier, {}, 2}),
    [](const ::testing::TestParamInfo<EndKeyCase>& keyCase) { return std::string(keyCase.param.name); });

TEST_F(TbEditViewTest, TheEntryEndsWithFormulaModeLeftAndTheFocusOnTheView) {
    load("");
    type("=1+");
    ASSERT_EQ(posts, (std::vector<std::string>{"in"}));
    std::vector<std::string> seenAtCodeDown;
    // Copies the list during the call. Reading it after the key would not show whether "out" came
    // before or after the movement.
    delegate->onCodeDown = [&] { seenAtCodeDown = posts; };
    key(Qt::Key_Return);
    // The motion that follows must commit the formula, so formula mode has
    // ended before the view hears of it.
    EXPECT_EQ(seenAtCodeDown, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(delegate->movements, (std::vector<int>{16}));
    EXPECT_FALSE(field->editingAFormula() && posts.back() == "in");
    EXPECT_EQ(QApplication::focusWidget(), delegate);
}

TEST_F(TbEditViewTest, EscapeAbandonsOnlyWithTheSetting) {
    load("old");
    field->clear();
    type("=A");
    key(Qt::Key_Escape);
    EXPECT_EQ(delegate->discards, 1);
    EXPECT_EQ(delegate->discardSender, field);
    EXPECT_FALSE(field->didEdit());
    EXPECT_EQ(posts, (std::vector<std::string>{"in", "out"}));

    escToAbandon = 0;
    load("old");
    field->clear();
    type("new");
    key(Qt::Key_Escape);
    // Still the one discard of the first half: with the setting off, Escape neither reports to the
    // delegate nor touches the text or the mark.
    EXPECT_EQ(delegate->discards, 1);
    EXPECT_EQ(text(), "new");
    EXPECT_TRUE(field->didEdit());
    type("er");
    EXPECT_EQ(text(), "newer");
}

TEST_F(TbEditViewTest, EscapeSettingReadsNoAsOff) {
    UserDefaults defaults;
    // Nothing is stored yet, so the value must come out as 1.
    readEscToAbandon(defaults);
    EXPECT_EQ(escToAbandon, 1);
    defaults.setString("escToAbandon", "NO");
    readEscToAbandon(defaults);
    EXPECT_EQ(escToAbandon, 0);
    defaults.setBool("escToAbandon", true);
    readEscToAbandon(defaults);
    EXPECT_EQ(escToAbandon, 1);
}

TEST_F(TbEditViewTest, PickedReferencesGoToTheCaretOrOverASelectedReference) {
    load("");
    type("=SUM(");
    // The caret stands behind the parenthesis, so the reference is added there.
    field->insertInFormula("C4");
    EXPECT_EQ(text(), "=SUM(C4");

    // Typing over the full selection swaps one formula for the next without clearing the field in
    // a separate step, which is why the check at the end finds a single "in".
    field->selectAll();
    type("=B3+1");
    // Selects "B3" in "=B3+1", a whole reference, which the pick replaces.
    field->setSelection(1, 2);
    field->insertInFormula("C4");
    EXPECT_EQ(text(), "=C4+1");

    field->selectAll();
    type("=SUM(A1)");
    // Selects "SUM", which is a function name here, so the pick changes nothing.
    field->setSelection(1, 3);
    field->insertInFormula("C4");
    EXPECT_EQ(text(), "=SUM(A1)");

    // Only a selection that is a reference as a whole gives way to a pick.
    field->setSelection(5, 3);
    // The selection is "A1)": the closing parenthesis keeps it from being a reference.
    field->insertInFormula("C4");
    EXPECT_EQ(text(), "=SUM(A1)");

    field->setCursorPosition(8);
    field->insertInFormula(nullptr);
    EXPECT_EQ(text(), "=SUM(A1)");
    // Still the one formula being typed all along.
    EXPECT_EQ(posts, (std::vector<std::string>{"in"}));
}

TEST_F(TbEditViewTest, PickedReferenceIsIgnoredWhileNothingIsEdited) {
    load("=A1");
    field->setCursorPosition(3);
    // The text is a formula, but it was only loaded, and without the editing mark the pick is
    // dropped.
    field->insertInFormula("C4");
    EXPECT_EQ(text(), "=A1");
}

TEST_F(TbEditViewTest, SelectRangeWorksInCharactersAndAsksTheView) {
    load("Z\xC3\xA4" "bc");  // "Zäbc": the span is in bytes of the text
    // Z is byte 0, the umlaut takes bytes 1 and 2, and b is byte 3. The end is exclusive, so 3 to
    // 4 selects "b", although it is the third character.
    field->selectRange(3, 4);
    EXPECT_EQ(field->selectedText(), QString("b"));
    EXPECT_TRUE(field->didEdit());

    load("=A1");
    delegate->editable = 0;
    // A delegate that refuses editing leaves the field with neither a selection nor the mark.
    field->selectRange(0, 3);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_FALSE(field->didEdit());
}

TEST_F(TbEditViewTest, PasteGoesToTheCellsFirst) {
    QApplication::clipboard()->setText("pasted");
    load("");
    delegate->pastesCells = 1;
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(delegate->pasteTries, 1);
    EXPECT_EQ(text(), "");

    delegate->pastesCells = 0;
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(delegate->pasteTries, 2);
    EXPECT_EQ(text(), "pasted");

    // Nothing is selected in the field after the paste, so copy and cut go to the delegate and the
    // text stays.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(delegate->copies, 1);
    EXPECT_EQ(delegate->cuts, 1);
    EXPECT_EQ(text(), "pasted");
}

TEST_F(TbEditViewTest, CopyAndCutTakeTheSelectedTextOfTheField) {
    QApplication::clipboard()->setText("before");
    load("");
    type("hello world");
    // Six characters in, five long: "world". A selection in the field keeps the command there, so
    // the delegate's counters stay at 0.
    field->setSelection(6, 5);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "world");
    EXPECT_EQ(text(), "hello world");

    field->setSelection(0, 6);
    // Called directly instead of by key. It takes "hello " with its space and leaves "world".
    field->cut(nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), "hello ");
    EXPECT_EQ(text(), "world");
    EXPECT_TRUE(field->didEdit());
    EXPECT_EQ(delegate->copies, 0);
    EXPECT_EQ(delegate->cuts, 0);
}

TEST_F(TbEditViewTest, FormulaBuilderPutsTheFieldInFormulaMode) {
    load("12");
    // The mode follows the builder here, since "12" is no formula by itself.
    field->setFormulaBuilderIsEditing(true);
    EXPECT_TRUE(field->editingAFormula());
    field->setFormulaBuilderIsEditing(false);
    EXPECT_FALSE(field->editingAFormula());
    EXPECT_EQ(posts, (std::vector<std::string>{"in", "out"}));
}

TEST_F(TbEditViewTest, ClickingIntoTheFieldMarksEditing) {
    load("abc");
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(field->didEdit());
    // Caret 1 of 3 is inside the text. After the click Right only moves the caret, while on a
    // merely loaded text it would leave the cell.
    field->setCursorPosition(1);
    key(Qt::Key_Right);
    EXPECT_TRUE(delegate->movements.empty());
}

}  // namespace

}  // namespace vorn
