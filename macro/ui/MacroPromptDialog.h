#pragma once
// The text prompt of a macro's PROMPT(: the prompt above one line of text,
// OK and Cancel. Cancel leaves the answer empty.

#include <QDialog>

#include <string>

class QLineEdit;

namespace vorn {

class MacroPromptDialog : public QDialog {
public:
    explicit MacroPromptDialog(const std::string& prompt, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    // Runs the dialog; the typed text, or "" when cancelled.
    static std::string ask(const std::string& prompt);

private:
    QLineEdit* field_ = nullptr;
};

}  // namespace vorn
