/*
 * Builds a progress window and a separate password prompt once and reuses both for later loads and
 * requests. The static functions forward to the instance behind shared(): openPanel and
 * getPasswordForPath make it, while the reporting ones drop their text without it. The errors
 * counted since open() decide whether close() hides the window directly or first blocks in a modal
 * loop. The geometry is read from the user defaults in the constructor and written back by
 * close().
 */
#include "document/ui/LoadPanel.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <sstream>

namespace vorn {

namespace {

// Serves as both the window's object name and the defaults key, so another value would lose the
// geometry saved earlier.
constexpr const char* kFrameName = "Vorn3LoadPanel";

LoadPanel*& shared() {
    static LoadPanel* panel = nullptr;
    return panel;
}

// Drawn now: the load that reports runs inside one event and gives the event
// loop no chance to redraw.
void showAtOnce(QWidget* window) {
    if (window && window->isVisible()) window->repaint();
}

}  // namespace

LoadPanel* LoadPanel::instance() { return shared(); }

void LoadPanel::discardInstanceForTests() {
    delete shared();
    shared() = nullptr;
}

void LoadPanel::openPanel() {
    if (!shared()) shared() = new LoadPanel;
    shared()->open();
}

void LoadPanel::setMessage(const std::string& text) {
    if (shared()) shared()->showMessage(text);
}

void LoadPanel::addToError(const std::string& text) {
    if (shared()) shared()->appendError(text);
}

void LoadPanel::closePanel() {
    if (shared()) shared()->close();
}

std::string LoadPanel::getPasswordForPath(const std::string& path) {
    if (!shared()) shared() = new LoadPanel;
    return shared()->askPassword(path);
}

LoadPanel::LoadPanel() {
    window_ = new QDialog(nullptr, Qt::Dialog);
    window_->setObjectName(QString::fromLatin1(kFrameName));
    window_->setWindowTitle(QStringLiteral("Loading"));
    info_ = new QLabel(window_);
    errorList_ = new QTextEdit(window_);
    errorList_->setReadOnly(true);
    button_ = new QPushButton(QStringLiteral("OK"), window_);
    QObject::connect(button_, &QPushButton::clicked, window_, [this] { done(); });
    auto* layout = new QVBoxLayout(window_);
    layout->addWidget(info_);
    layout->addWidget(errorList_, 1);
    layout->addWidget(button_, 0, Qt::AlignRight);
    window_->resize(420, 260);
    // The saved text is four integers: "100 80 420 260" puts the window at 100, 80 with that size.
    // A text that does not parse, or a width or height of zero or less, leaves the default size.
    std::istringstream frame(UserDefaults::standard().stringForKey(kFrameName));
    int x = 0, y = 0, w = 0, h = 0;
    if (frame >> x >> y >> w >> h && w > 0 && h > 0) window_->setGeometry(x, y, w, h);

    pwWindow_ = new QDialog(nullptr, Qt::Dialog);
    pwWindow_->setWindowTitle(QStringLiteral("Password"));
    pwPath_ = new QLabel(pwWindow_);
    pwSpace_ = new QLineEdit(pwWindow_);
    pwSpace_->setEchoMode(QLineEdit::Password);
    auto* confirm = new QDialogButtonBox(QDialogButtonBox::Ok, pwWindow_);
    QObject::connect(confirm, &QDialogButtonBox::accepted, pwWindow_, [this] { donePw(); });
    QObject::connect(pwSpace_, &QLineEdit::returnPressed, pwWindow_, [this] { donePw(); });
    auto* pwLayout = new QVBoxLayout(pwWindow_);
    pwLayout->addWidget(pwPath_);
    pwLayout->addWidget(pwSpace_);
    pwLayout->addWidget(confirm);
}

LoadPanel::~LoadPanel() {
    // Deleting a dialog takes its child widgets along. A QPointer is null once its dialog has
    // gone, and deleting null does nothing.
    delete window_;
    delete pwWindow_;
}

void LoadPanel::open() {
    if (isOpen_) return;
    errorCount_ = 0;
    info_->clear();
    button_->setEnabled(false);
    errorList_->clear();
    window_->show();
    // A load started while the program is in the background does not take
    // the user's front window.
    if (QApplication::applicationState() == Qt::ApplicationActive) window_->raise();
    isOpen_ = true;
}

void LoadPanel::showMessage(const std::string& text) {
    info_->setText(QString::fromStdString(text));
    showAtOnce(window_);
}

void LoadPanel::appendError(const std::string& text) {
    ++errorCount_;
    // insertPlainText writes at the cursor, which a click in the list may have moved, so it goes
    // to the end first.
    errorList_->moveCursor(QTextCursor::End);
    errorList_->insertPlainText(QString::fromStdString(text));
    errorList_->ensureCursorVisible();
    showAtOnce(window_);
}

void LoadPanel::close() {
    // Must come before hide(), since saveFrame() skips a window that is not visible.
    saveFrame();
    if (errorCount_ > 0) {
        button_->setEnabled(true);
        window_->raise();
        // Runs a nested event loop that done() ends; isOpen_ is still true meanwhile, so an
        // openPanel() call from it changes nothing.
        window_->exec();
    }
    window_->hide();
    isOpen_ = false;
}

std::string LoadPanel::askPassword(const std::string& path) {
    pwSpace_->clear();
    pwPath_->setText(QString::fromStdString(path));
    pwWindow_->raise();
    pwSpace_->setFocus();
    pwSpace_->selectAll();
    pwWindow_->exec();
    pwWindow_->hide();
    return pwSpace_->text().toStdString();
}

void LoadPanel::done() { window_->done(QDialog::Accepted); }

void LoadPanel::donePw() { pwWindow_->done(QDialog::Accepted); }

void LoadPanel::saveFrame() {
    if (!window_->isVisible()) return;
    // geometry() leaves out the title bar and borders, matching the setGeometry() call that
    // restores it.
    const QRect g = window_->geometry();
    std::ostringstream out;
    out << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height();
    UserDefaults::standard().setString(kFrameName, out.str());
}

}  // namespace vorn
