#include "window/FontPanel.h"

#include "window/WorkbookWindow.h"
#include "window/WorkbookWindowHost.h"

#include <QFontDialog>

namespace vorn {

FontPanel& FontPanel::shared() {
    static FontPanel panel;
    return panel;
}

QFontDialog* FontPanel::dialog() {
    if (!dialog_) {
        dialog_ = new QFontDialog();
        dialog_->setWindowTitle(QStringLiteral("Font"));
        dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(dialog_, &QFontDialog::fontSelected, dialog_, [this](const QFont& font) { fontChosen(font); });
    }
    return dialog_;
}

void FontPanel::orderFront(const QFont& font, WorkbookWindow* asking) {
    asking_ = asking;
    QFontDialog* panel = dialog();
    panel->setCurrentFont(font);
    panel->show();
    panel->raise();
}

void FontPanel::fontChosen(const QFont& font) {
    WorkbookWindow* front = workbookWindowHost() ? WorkbookWindow::frontWorkbook() : asking_.data();
    if (front) front->changeFont(font);
}

}  // namespace vorn
