#include "view/TbEditView.h"

#include "engine/CellAddress.h"
#include "engine/FormulaEntry.h"
#include "engine/ReferenceTextUnicode.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vorn {

int escToAbandon = 1;

void readEscToAbandon(const UserDefaults& defaults) {
    escToAbandon = defaults.stringForKey("escToAbandon") == "NO" ? 0 : 1;
}

namespace {

constexpr const char* kInFormulaMode = "EditorInFormulaMode";
constexpr const char* kExitingFormulaMode = "EditorExitingFormulaMode";

// The character position in a QString of a byte offset into its UTF-8 text.
int charPositionOfByte(const QString& text, int byteOffset) {
    const QByteArray utf8 = text.toUtf8();
    const int clamped = std::clamp(byteOffset, 0, static_cast<int>(utf8.size()));
    return static_cast<int>(QString::fromUtf8(utf8.left(clamped)).size());
}

// Whether the selected text is one cell or range reference as a whole: a
// pick replaces it, while a selection that only starts with one ("B3+") keeps
// the rest of what was typed.
bool selectionIsReference(std::string selected) {
    while (!selected.empty() && (selected.back() == ' ' || selected.back() == '\t')) selected.pop_back();
    CellAddress first = CellAddress::none();
    CellAddress second = CellAddress::none();
    const TextRange found = isNSStringRange(selected, first, second);
    return found.found() && found.location + found.length == selected.size();
}

}  // namespace

TbEditView::TbEditView(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setFrame(true);
    setReadOnly(false);
    // Only changes the user makes count as editing; loading a text does not.
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) { userEdited(); });
}

TbEditView::~TbEditView() = default;

TbEditView* TbEditView::setString(const char* text, int editRange) {
    if (!text) {
        setStringValue(std::string());
        return this;
    }
    setStringValue(text);
    if (editRange) repaint();
    setIsEditing(false);
    return this;
}

void TbEditView::setStringValue(const std::string& text) {
    // The formula being typed must survive whatever reloads the field while
    // the user picks cells for it.
    if (formulaEditMode) return;
    setText(QString::fromStdString(text));
}

std::string TbEditView::stringValue() const { return text().toStdString(); }

TbEditView* TbEditView::clearString() {
    setStringValue(std::string());
    return this;
}

void TbEditView::setFrame(const VRect& frame) {
    // A cell far down a large sheet lies beyond what a widget's integer
    // geometry can hold; the field goes to the limit instead.
    constexpr double limit = QWIDGETSIZE_MAX;
    const auto clamp = [limit](double v, double low) { return std::clamp(v, low, limit); };
    setGeometry(QRectF(clamp(frame.x, -limit), clamp(frame.y, -limit), clamp(frame.width, 0.0),
                       clamp(frame.height, 0.0))
                    .toRect());
}

void TbEditView::setBordered(bool bordered) { QLineEdit::setFrame(bordered); }

void TbEditView::addToView(QWidget* view) {
    if (!view) return;
    if (parentWidget() != view) setParent(view);
    show();
    raise();
}

void TbEditView::removeFromSuperview() {
    QWidget* holder = parentWidget();
    hide();
    if (!holder) return;
    // The window keeps the field while it lies in no view, so the field
    // outlives the view it was laid over.
    QWidget* window = holder->window();
    if (window != this && window != holder) setParent(window);
    hide();
}

void TbEditView::selectRange(int start, int end) {
    if (!canEdit()) return;
    selectText(this);
    setIsEditing();
    const QString shown = text();
    const int from = charPositionOfByte(shown, start);
    const int to = charPositionOfByte(shown, std::max(start, end));
    setSelection(from, to - from);
}

void TbEditView::selectText(QObject*) {
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

TbEditView* TbEditView::setIsEditing() {
    inUndo = 0;
    isEditing = 1;
    if (!formulaEditMode && editingAFormula()) enterFormulaMode();
    return this;
}

TbEditView* TbEditView::setIsEditing(bool editing) {
    isEditing = editing ? 1 : 0;
    return this;
}

bool TbEditView::editingAFormula() const {
    if (formulaBuilderIsEditing) return true;
    if (!isEditing) return false;
    const std::string typed = stringValue();
    if (isPointFormula(typed)) return true;
    return typed.size() == 1 && (typed[0] == '+' || typed[0] == '-' || typed[0] == '(');
}

void TbEditView::setFormulaBuilderIsEditing(bool editing) {
    formulaBuilderIsEditing = editing ? 1 : 0;
    NotificationCenter::defaultCenter().post(editing ? kInFormulaMode : kExitingFormulaMode, this);
}

TbEditView* TbEditView::insertInFormula(const char* reference) {
    if (!isEditing && !formulaEditMode) return this;
    if (!reference) return this;
    if (hasSelectedText() && !selectionIsReference(selectedText().toStdString())) return this;
    // Replaces the selection, or inserts at the insertion point.
    insert(QString::fromUtf8(reference));
    return this;
}

int TbEditView::canEdit() const { return delegate_ ? delegate_->canEdit() : 0; }

void TbEditView::copy(QObject* sender) {
    // Text selected in the field is what the user means to copy; without a
    // selection the command is the sheet's.
    if (hasSelectedText()) QLineEdit::copy();
    else if (delegate_) delegate_->copy(sender);
}

void TbEditView::cut(QObject* sender) {
    if (hasSelectedText()) QLineEdit::cut();
    else if (delegate_) delegate_->cut(sender);
}

void TbEditView::paste(QObject* sender) {
    if (delegate_ && delegate_->tryAndPaste(sender)) {
        QApplication::beep();
        return;
    }
    QLineEdit::paste();
}

bool TbEditView::textShouldBeginEditing() {
    isEditing = 1;
    return true;
}

void TbEditView::textDidChange() {
    const bool formula = editingAFormula();
    if (!formulaEditMode && formula)
        enterFormulaMode();
    else if (formulaEditMode && !formula)
        leaveFormulaMode();
}

bool TbEditView::textView(FieldEditorCommand command) {
    switch (command) {
    case FieldEditorCommand::moveDown:
        endEditingWithCode(kDownTextMovement);
        return true;
    case FieldEditorCommand::moveUp:
        endEditingWithCode(kUpTextMovement);
        return true;
    case FieldEditorCommand::moveRight: {
        if (!isEditing) {
            endEditingWithCode(kRightTextMovement);
            return true;
        }
        // A selection collapses to its end first; only a caret already at
        // the end of the text leaves the field.
        const int before = hasSelectedText() ? selectionStart() : cursorPosition();
        if (hasSelectedText())
            setCursorPosition(selectionEnd());
        else
            cursorForward(false);
        const int after = cursorPosition();
        if (after == before) endEditingWithCode(kRightTextMovement);
        return true;
    }
    case FieldEditorCommand::moveLeft: {
        if (!isEditing) {
            endEditingWithCode(kLeftTextMovement);
            return true;
        }
        const int before = hasSelectedText() ? selectionStart() : cursorPosition();
        if (hasSelectedText())
            setCursorPosition(before);
        else
            cursorBackward(false);
        const int after = cursorPosition();
        if (after == before && after == 0) endEditingWithCode(kLeftTextMovement);
        return true;
    }
    case FieldEditorCommand::complete:
        if (escToAbandon) {
            isEditing = 0;
            leaveFormulaMode();
            if (delegate_) delegate_->discardEdit(this);
        }
        return true;
    case FieldEditorCommand::other:
        break;
    }
    return false;
}

void TbEditView::textDidEndEditing(int movement) {
    if (hasCode) {
        hasCode = 0;
        leaveFormulaMode();
        if (delegate_) delegate_->codeDown(keyCode);
    } else if (movement != kOtherTextMovement) {
        leaveFormulaMode();
        if (delegate_) delegate_->codeDown(movement);
    }
    if (auto* view = dynamic_cast<QWidget*>(delegate_)) view->setFocus(Qt::OtherFocusReason);
}

void TbEditView::keyDown(QKeyEvent* event) { keyPressEvent(event); }

bool TbEditView::event(QEvent* event) {
    // Tab and back-tab end an entry; they must not move the focus along the
    // window's focus chain first.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool noCommand = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (noCommand && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            key->accept();
            textDidEndEditing(back ? kBacktabTextMovement : kTabTextMovement);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TbEditView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        event->accept();
        copy(this);
        return;
    }
    if (event == QKeySequence::Cut) {
        event->accept();
        cut(this);
        return;
    }
    if (event == QKeySequence::Paste) {
        event->accept();
        paste(this);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    FieldEditorCommand command = FieldEditorCommand::other;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        textDidEndEditing(kReturnTextMovement);
        return;
    case Qt::Key_Escape:
        command = FieldEditorCommand::complete;
        break;
    case Qt::Key_Up:
        if (modifiers == Qt::NoModifier) command = FieldEditorCommand::moveUp;
        break;
    case Qt::Key_Down:
        if (modifiers == Qt::NoModifier) command = FieldEditorCommand::moveDown;
        break;
    case Qt::Key_Left:
        if (modifiers == Qt::NoModifier) command = FieldEditorCommand::moveLeft;
        break;
    case Qt::Key_Right:
        if (modifiers == Qt::NoModifier) command = FieldEditorCommand::moveRight;
        break;
    default:
        break;
    }
    if (command != FieldEditorCommand::other && textView(command)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TbEditView::mousePressEvent(QMouseEvent* event) {
    isEditing = 1;
    QLineEdit::mousePressEvent(event);
}

void TbEditView::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!formulaEditMode) return;
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    // While a formula is typed, a click elsewhere in the window picks a
    // reference; the typing goes on here.
    QTimer::singleShot(0, this, [this] {
        QWidget* now = QApplication::focusWidget();
        if (formulaEditMode && (!now || now->window() == window())) setFocus(Qt::OtherFocusReason);
    });
}

void TbEditView::enterFormulaMode() {
    formulaEditMode = 1;
    NotificationCenter::defaultCenter().post(kInFormulaMode, this);
}

void TbEditView::leaveFormulaMode() {
    if (!formulaEditMode) return;
    formulaEditMode = 0;
    NotificationCenter::defaultCenter().post(kExitingFormulaMode, this);
}

void TbEditView::endEditingWithCode(int code) {
    hasCode = 1;
    keyCode = code;
    // The field editor's tab ends editing; the waiting code takes precedence.
    textDidEndEditing(kTabTextMovement);
}

void TbEditView::userEdited() {
    textShouldBeginEditing();
    textDidChange();
}

}  // namespace vorn
