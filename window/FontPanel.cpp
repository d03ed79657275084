/*
 * Fetches the shared dialog on first use, shows it with a given font and passes the chosen font on
 * to a workbook window.
 */
#include "window/FontPanel.h"

#include "panels/TbFontPanel.h"
#include "window/WorkbookWindow.h"
#include "window/WorkbookWindowHost.h"

namespace vorn {

FontPanel& FontPanel::shared() {
    static FontPanel panel;
    return panel;
}

QFontDialog* FontPanel::dialog() {
    if (!dialog_) {
        // The program's one font panel, with its sample well and Set button.
        dialog_ = &TbFontPanel::sharedFontPanel();
        // Connected once per dialog: dialog_ turns null if the dialog is destroyed, and only then
        // is it fetched and connected again.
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
    // The asking window counts only without a host; if it has been destroyed meanwhile, asking_
    // reads null and the choice is ignored.
    WorkbookWindow* front = workbookWindowHost() ? WorkbookWindow::frontWorkbook() : asking_.data();
    if (front) front->changeFont(font);
}

}  // namespace vorn
