/*
 * Asks for one line of text in a modal dialog whose buttons end the run with accept or reject;
 * ask() then reads the field before its local dialog is destroyed.
 */
#include "macro/ui/MacroPromptDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vorn {

MacroPromptDialog::MacroPromptDialog(const std::string& prompt, QWidget* parent) : QDialog(parent) {
    setObjectName("MacroPrompt");
    setWindowTitle("Vorn");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QString::fromStdString(prompt), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    field_ = new QLineEdit(this);
    layout->addWidget(field_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string MacroPromptDialog::ask(const std::string& prompt) {
    MacroPromptDialog dialog(prompt);
    // An accepted empty field also gives an empty string, so the caller can't tell it from a
    // cancel.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.field()->text().toStdString();
}

}  // namespace vorn
