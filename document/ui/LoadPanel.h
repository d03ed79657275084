#pragma once
// A small progress and error panel for long loads: a message line saying
// what is being read, a scrolling list that collects the problems met, a
// button that closes the panel once the user has seen them, and a separate
// modal prompt for the password of a file (what is typed is not shown).
// There is one shared instance, reached through the class functions, so any
// reader can report without holding it; they do nothing before the first
// openPanel or getPasswordForPath made it. The panel's place is kept across
// launches under the frame name "Vorn3LoadPanel". Nothing opens it yet.

#include <QPointer>

#include <string>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace vorn {

class LoadPanel {
public:
    // Makes the shared instance when there is none and opens it: message and
    // errors empty, button disabled. Opening an open panel does nothing, so
    // nested loads share one panel and one error count.
    static void openPanel();
    // Shows the text in the message line at once.
    static void setMessage(const std::string& text);
    // Counts one error and appends the text (with its own line end, if
    // wanted) to the list, shown at once.
    static void addToError(const std::string& text);
    // After errors: enables the button and waits, modally, until the user
    // presses it. Then closes the panel.
    static void closePanel();
    // Asks for the password of the file at path, modally; the empty string
    // when nothing was typed.
    static std::string getPasswordForPath(const std::string& path);
    // The shared instance, or null before it was made.
    static LoadPanel* instance();
    // Frees the shared instance, so that a test starts without one.
    static void discardInstanceForTests();

    LoadPanel();
    ~LoadPanel();
    LoadPanel(const LoadPanel&) = delete;
    LoadPanel& operator=(const LoadPanel&) = delete;

    void open();
    void showMessage(const std::string& text);
    void appendError(const std::string& text);
    void close();
    std::string askPassword(const std::string& path);
    // The button's action: ends the panel's modal run.
    void done();
    // The prompt's confirmation: ends its modal run.
    void donePw();

    QDialog* window() const { return window_; }
    QLabel* info() const { return info_; }
    QTextEdit* errorList() const { return errorList_; }
    QPushButton* button() const { return button_; }
    QDialog* pwWindow() const { return pwWindow_; }
    QLineEdit* pwSpace() const { return pwSpace_; }
    QLabel* pwPath() const { return pwPath_; }
    int errorCount() const { return errorCount_; }
    bool isOpen() const { return isOpen_; }

private:
    void saveFrame();

    QPointer<QDialog> window_;
    QLabel* info_ = nullptr;
    QTextEdit* errorList_ = nullptr;  // its document holds the error text
    QPushButton* button_ = nullptr;
    QPointer<QDialog> pwWindow_;
    QLineEdit* pwSpace_ = nullptr;
    QLabel* pwPath_ = nullptr;
    int errorCount_ = 0;
    bool isOpen_ = false;
};

}  // namespace vorn
