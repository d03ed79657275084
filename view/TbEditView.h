#pragma once
// The cell entry field of a workbook window: one line of text in which the
// user types the current cell's entry. It lies over the current cell or sits
// above the sheet, as the workbook's input mode says; the sheet view places
// it.
//
// The field is its own field editor: the keys that would end editing of a
// platform text field (Return, Tab, back-tab, the arrows) are turned into
// field-editor commands and end-of-editing movements here, and handed to the
// delegate (the window's sheet view) as a motion. While the text is a
// formula the field is in formula mode: it posts "EditorInFormulaMode" and
// "EditorExitingFormulaMode" with itself as sender, keeps the keyboard focus
// and its text, and takes the references the user picks.

#include "engine/Geometry.h"

#include <QLineEdit>

#include <string>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace vorn {

class UserDefaults;
class WorkbookMgr;

// Whether Escape in the entry field abandons the entry: 1 unless the setting
// "escToAbandon" reads "NO".
extern int escToAbandon;
// Sets escToAbandon from the settings (launch and the preferences panel).
void readEscToAbandon(const UserDefaults& defaults);

// End-of-editing movements: the keys that end an entry in the field, and the
// arrows the field turns into movements of their own.
enum TextMovement : int {
    kOtherTextMovement = 0,
    kReturnTextMovement = 16,
    kTabTextMovement = 17,
    kBacktabTextMovement = 18,
    kLeftTextMovement = 19,
    kRightTextMovement = 20,
    kUpTextMovement = 21,
    kDownTextMovement = 22,
};

// The commands of the field editor that the field decides itself.
enum class FieldEditorCommand { moveDown, moveUp, moveRight, moveLeft, complete, other };

// What the entry field asks of the view it edits for (the sheet view). The
// delegate is also a widget: it takes the focus when an entry ends.
class TbEditViewDelegate {
public:
    virtual ~TbEditViewDelegate() = default;
    // The end of an entry, as an end-of-editing movement.
    virtual void codeDown(int movement) = 0;
    // 0 when the current cell may not be edited.
    virtual int canEdit() = 0;
    // Escape with escToAbandon set: put the cell's text back.
    virtual void discardEdit(QObject* sender) = 0;
    virtual void copy(QObject* sender) = 0;
    virtual void cut(QObject* sender) = 0;
    // Non-zero when the pasteboard was pasted into cells.
    virtual int tryAndPaste(QObject* sender) = 0;
};

class TbEditView : public QLineEdit {
public:
    explicit TbEditView(QWidget* parent = nullptr);
    ~TbEditView() override;

    void setDelegate(TbEditViewDelegate* delegate) { delegate_ = delegate; }
    TbEditViewDelegate* delegate() const { return delegate_; }
    void setMyMgr(WorkbookMgr* manager) { myMgr = manager; }
    WorkbookMgr* mgr() const { return myMgr; }

    // Loads a text, which then counts as unchanged; null loads nothing.
    // Redisplays at once when editRange is non-zero. In formula mode the
    // text stays (see setStringValue).
    TbEditView* setString(const char* text, int editRange);
    // Ignored in formula mode.
    void setStringValue(const std::string& text);
    std::string stringValue() const;
    TbEditView* clearString();

    // Placement by the sheet view: the frame in the parent's coordinates,
    // the border, the autoresizing mask of the old platform (kept for the
    // window's layout), and scrolling of the text (a line editor always
    // scrolls).
    using QLineEdit::setFrame;
    void setFrame(const VRect& frame);
    void setBordered(bool bordered);
    bool isBordered() const { return hasFrame(); }
    void setAutoresizingMask(int mask) { autoresizingMask_ = mask; }
    int autoresizingMask() const { return autoresizingMask_; }
    void setScrollable(bool scrollable) { scrollable_ = scrollable; }
    bool isScrollable() const { return scrollable_; }
    // Lays the field into a view (shown), or takes it out of the one that
    // holds it; the window keeps it meanwhile.
    void addToView(QWidget* view);
    void removeFromSuperview();
    bool isInView(const QWidget* view) const { return parentWidget() == view && !isHidden(); }

    // Selects the whole text and takes the focus, as a key typed on the
    // sheet does before it goes to the field.
    void selectText(QObject* sender);
    // The field edits its own text; a key handed over from the sheet view
    // goes through the same key handling as one typed here.
    TbEditView* currentEditor() { return this; }
    void keyDown(QKeyEvent* event);

    // Selects from start to end, byte offsets in the UTF-8 text (the span the
    // engine reports for a formula error), when the delegate allows editing.
    void selectRange(int start, int end);

    bool didEdit() const { return isEditing != 0; }
    // Marks editing; the text may then start formula mode.
    TbEditView* setIsEditing();
    TbEditView* setIsEditing(bool editing);
    // Whether the text is a formula at which a reference may be inserted.
    bool editingAFormula() const;
    void setFormulaBuilderIsEditing(bool editing);
    // Puts a picked reference at the insertion point or over a selected
    // reference; null, or a field neither editing nor in formula mode, or a
    // selection that is no reference, takes nothing.
    TbEditView* insertInFormula(const char* reference);

    // False in formula mode: the field keeps the focus.
    bool resignFirstResponder() const { return !formulaEditMode; }
    int canEdit() const;
    // The selected text through the system clipboard; with nothing selected
    // in the field, the cells (the delegate's copy or cut).
    void copy(QObject* sender);
    void cut(QObject* sender);
    // Cells first; the text of the pasteboard only when no cells were pasted.
    void paste(QObject* sender);

    // The field-editor hooks, public so that the sheet view and tests can
    // drive an entry without key events.
    bool textShouldBeginEditing();
    void textDidChange();
    // True when the command was handled.
    bool textView(FieldEditorCommand command);
    void textDidEndEditing(int movement);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void enterFormulaMode();
    void leaveFormulaMode();
    void endEditingWithCode(int code);
    void userEdited();

    TbEditViewDelegate* delegate_ = nullptr;
    int autoresizingMask_ = 0;
    bool scrollable_ = true;

    char isEditing = 0;
    char formulaBuilderIsEditing = 0;
    char inUndo = 0;
    char hasCode = 0;
    int keyCode = 0;
    WorkbookMgr* myMgr = nullptr;
    char formulaEditMode = 0;
};

}  // namespace vorn
