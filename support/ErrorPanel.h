#pragma once
// A panel with one instance that shows a message chosen by key from the
// "ErrorStrings" table, comes to the front without taking the keyboard and
// beeps. A key the table lacks shows as itself. The panel's place is kept
// across launches under the frame name "Vorn2ErrorPanel".

#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <map>
#include <string>

namespace vorn {

class ErrorPanel {
public:
    // Makes the instance on first use, then shows the message of key.
    static void setError(const char* key);
    // Closes the panel when there is one; otherwise does nothing.
    static void closePanel();
    // The instance, or null before the first setError.
    static ErrorPanel* instance();

    ErrorPanel();
    ~ErrorPanel();
    ErrorPanel(const ErrorPanel&) = delete;
    ErrorPanel& operator=(const ErrorPanel&) = delete;

    ErrorPanel& displayError(const char* key);
    ErrorPanel& close();
    // The panel's help button; there is no further help to give.
    ErrorPanel& moreHelp(QObject* sender);

    QWidget* window() const { return window_; }
    QTextEdit* text() const { return text_; }

private:
    QPointer<QWidget> window_;
    QTextEdit* text_ = nullptr;
    std::map<std::string, std::string> strings_;
};

}  // namespace vorn
