/*
 * Builds a modal login dialog on each call and returns what was entered, or nothing on cancel. The
 * install and uninstall functions set and remove it as the login callback of the adaptor layer,
 * which therefore needs no dialog code of its own.
 */
#include "datatools/ui/LoginPanel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vorn {

std::optional<LoginCredentials> runLoginPanel(const std::string& adaptorName, const std::string& databaseName,
                                              const std::string& userName) {
    // The dialog lives on the stack and becomes the parent of all the widgets, so every return
    // path frees them.
    QDialog dialog;
    dialog.setObjectName("LoginPanel");
    dialog.setWindowTitle(QString::fromStdString(adaptorName + " Login"));
    auto* form = new QFormLayout(&dialog);
    if (!databaseName.empty()) form->addRow(new QLabel(QString::fromStdString(databaseName)));
    auto* user = new QLineEdit(QString::fromStdString(userName));
    user->setObjectName("userName");
    auto* password = new QLineEdit;
    password->setObjectName("password");
    password->setEchoMode(QLineEdit::Password);
    form->addRow("User name:", user);
    form->addRow("Password:", password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // With a user name already given, typing starts in the password field.
    if (!userName.empty()) password->setFocus();
    // Cancelling gives nullopt, which differs from accepting with empty fields.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Both texts are copied before the password field is cleared.
    LoginCredentials answer{user->text().toStdString(), password->text().toStdString()};
    password->clear();
    return answer;
}

void installDatatoolsUi() { setLoginPanel(runLoginPanel); }

void uninstallDatatoolsUi() { setLoginPanel(nullptr); }

}  // namespace vorn
