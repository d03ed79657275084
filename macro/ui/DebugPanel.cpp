/*
 * Shows a macro's trace lines in one shared dialog and lets the user step through them. setDebug
 * appends a line, then dcontinue enables the buttons and blocks in a modal loop until Continue,
 * Stop or a close ends it; buttonValue_ carries the answer from the button handlers back to it.
 * The static calls reach the shared panel: those that start, trace or wait create it when it is
 * missing, while the clearing, freeing and error calls do nothing then. The window's frame is kept
 * in the user defaults between uses.
 */
#include "macro/ui/DebugPanel.h"

#include "engine/ReferenceText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BreakKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

const char* const kFrameKey = "WindowFrame DebugPanel";

// Returns a reference to the pointer so that shared and destroyShared can set it; null means no
// panel exists.
DebugPanel*& sharedPanel() {
    static DebugPanel* panel = nullptr;
    return panel;
}

DebugPanel::ModalRunner& modalRunner() {
    static DebugPanel::ModalRunner runner;
    return runner;
}

QString addressText(CellAddress at) {
    std::string text;
    adToStr(plainAddress(at), text);
    return QString::fromStdString(text);
}

}  // namespace

DebugPanel::DebugPanel() {
    setObjectName(QStringLiteral("DebugPanel"));
    setWindowTitle(QStringLiteral("Macro Trace"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text_);
    // The old platform's Control key is Super here, or Ctrl+Alt.
    help_ = new QLabel(QStringLiteral("The macro \\a to \\z runs with Ctrl+Alt or Super and its letter. "
                                      "Continue runs the next line; Stop, Escape or Ctrl+. ends the macro."),
                       this);
    help_->setWordWrap(true);
    layout->addWidget(help_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    stopButton_ = new QPushButton(QStringLiteral("Stop"), this);
    continueButton_ = new QPushButton(QStringLiteral("Continue"), this);
    continueButton_->setDefault(true);
    row->addWidget(stopButton_);
    row->addWidget(continueButton_);
    layout->addLayout(row);
    // Off except while dcontinue waits; keyPressEvent also reads Stop's state to tell whether
    // there is a macro to stop.
    continueButton_->setEnabled(false);
    stopButton_->setEnabled(false);
    connect(continueButton_, &QPushButton::clicked, this, [this] {
        // Set before accept, which ends the modal loop and lets dcontinue read the value.
        buttonValue_ = 1;
        accept();
    });
    connect(stopButton_, &QPushButton::clicked, this, [this] {
        buttonValue_ = 0;
        reject();
    });
    resize(360, 200);
    const QStringList parts = QString::fromStdString(UserDefaults::standard().stringForKey(kFrameKey)).split(' ');
    if (parts.size() == 4) {
        bool ok[4] = {};
        const QRect saved(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]),
                          parts[3].toInt(&ok[3]));
        // A frame is used only when all four numbers parse and the size is positive: 100 80 360
        // 200 places the panel, 100 80 0 200 leaves the default size.
        if (ok[0] && ok[1] && ok[2] && ok[3] && saved.width() > 0 && saved.height() > 0) setGeometry(saved);
    }
}

DebugPanel& DebugPanel::shared() {
    if (!sharedPanel()) sharedPanel() = new DebugPanel;
    return *sharedPanel();
}

DebugPanel* DebugPanel::existing() { return sharedPanel(); }

void DebugPanel::destroyShared() {
    delete sharedPanel();
    sharedPanel() = nullptr;
}

void DebugPanel::initDebugShared() { shared().initDebug(); }
void DebugPanel::freeDebugShared() {
    if (DebugPanel* panel = existing()) panel->freeDebug();
}
void DebugPanel::clearFromShared(int from) {
    if (DebugPanel* panel = existing()) panel->clearFrom(from);
}
void DebugPanel::setDebugShared(const std::string& message, CellAddress at) { shared().setDebug(message, at); }
int DebugPanel::dcontinueShared() { return shared().dcontinue(); }
void DebugPanel::setErrorShared(const std::string& message, CellAddress at) {
    if (DebugPanel* panel = existing()) panel->setError(message, at);
}
void DebugPanel::clearShared() {
    if (DebugPanel* panel = existing()) panel->clear();
}

void DebugPanel::initDebug() {
    clear();
    show();
    raise();
}

// Closing only hides the dialog, as it is not set to delete itself, so initDebug can show it
// again.
void DebugPanel::freeDebug() { close(); }

void DebugPanel::clear() {
    text_->clear();
    text_->verticalScrollBar()->setValue(0);
}

void DebugPanel::clearFrom(int from) {
    QTextCursor cursor(text_->document());
    // characterCount includes the closing paragraph mark, so the text abc counts 4 and has length
    // 3. A from of 1 then leaves only the first letter, and 10 is clamped to 3 and removes
    // nothing.
    const int length = static_cast<int>(text_->document()->characterCount()) - 1;
    cursor.setPosition(std::clamp(from, 0, std::max(length, 0)));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    scrollToEnd();
}

void DebugPanel::setDebug(const std::string& message, CellAddress at) {
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(addressText(at) + QStringLiteral(": ") + QString::fromStdString(message) + QLatin1Char('\n'));
    scrollToEnd();
}

void DebugPanel::setError(const std::string& message, CellAddress at) {
    text_->setPlainText(addressText(at) + QStringLiteral(": Error: ") + QString::fromStdString(message) +
                        QLatin1Char('\n'));
    scrollToEnd();
}

int DebugPanel::dcontinue() {
    continueButton_->setEnabled(true);
    stopButton_->setEnabled(true);
    // Closing the panel without a button stops.
    buttonValue_ = 0;
    // A replacement runner gets the panel with its buttons on and answers by clicking one;
    // returning without a click counts as Stop.
    if (modalRunner())
        modalRunner()(*this);
    else
        exec();
    continueButton_->setEnabled(false);
    stopButton_->setEnabled(false);
    // On a stop the trace stays in place.
    if (buttonValue_ == 1) clear();
    return buttonValue_;
}

QString DebugPanel::text() const { return text_->toPlainText(); }

DebugPanel::ModalRunner DebugPanel::setModalRunner(ModalRunner runner) {
    ModalRunner old = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return old;
}

void DebugPanel::hideEvent(QHideEvent* event) {
    const QRect g = geometry();
    // Same order as the constructor reads: x, y, width and height, parted by single spaces.
    UserDefaults::standard().setString(
        kFrameKey, QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toStdString());
    QDialog::hideEvent(event);
}

void DebugPanel::keyPressEvent(QKeyEvent* event) {
    if (stopButton_->isEnabled() && isBreakKey(event->key(), event->modifiers().testFlag(Qt::ControlModifier))) {
        // Goes through the button, so that a key and a click take the same path.
        stopButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DebugPanel::scrollToEnd() {
    // Moves the widget's own cursor, since ensureCursorVisible follows that one and not the
    // separate cursor used for inserting.
    text_->moveCursor(QTextCursor::End);
    text_->ensureCursorVisible();
}

}  // namespace vorn
