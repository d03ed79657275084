#include "platform/kit/AlertPanel.h"

#include "platform/foundation/Log.h"
#include "platform/kit/AlertResponder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace vorn {

namespace {

// Button titles are plain text; an ampersand must not turn into a shortcut.
QString buttonText(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

int showPanel(const AlertRequest& alert) {
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(alert.title));
    box.setText(QString::fromStdString(alert.message));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);

    QPushButton* defaultButton = box.addButton(buttonText(alert.defaultButton), QMessageBox::AcceptRole);
    QPushButton* alternateButton = nullptr;
    QPushButton* otherButton = nullptr;
    if (!alert.alternateButton.empty())
        alternateButton = box.addButton(buttonText(alert.alternateButton), QMessageBox::RejectRole);
    if (!alert.otherButton.empty())
        otherButton = box.addButton(buttonText(alert.otherButton), QMessageBox::ActionRole);
    box.setDefaultButton(defaultButton);
    // Escape takes the way out the panel offers: the alternate answer, else
    // the other, else the default (a panel with one button just closes).
    box.setEscapeButton(alternateButton ? alternateButton : otherButton ? otherButton : defaultButton);

    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked == defaultButton) return AlertDefaultReturn;
    if (alternateButton && clicked == alternateButton) return AlertAlternateReturn;
    if (otherButton && clicked == otherButton) return AlertOtherReturn;
    return AlertErrorReturn;
}

}  // namespace

int runAlert(const std::string& title, const std::string& message, const std::string& defaultButton,
             const std::string& alternateButton, const std::string& otherButton) {
    const AlertRequest alert{title, message, defaultButton.empty() ? std::string("OK") : defaultButton,
                             alternateButton, otherButton};
    if (AlertResponder* responder = currentAlertResponder()) return responder->answerAlert(alert);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Nowhere to show it: keep the text where someone can find it.
        vornLog("alert \"%s\": %s", alert.title.c_str(), alert.message.c_str());
        return AlertErrorReturn;
    }
    return showPanel(alert);
}

}  // namespace vorn
