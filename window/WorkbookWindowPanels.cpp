// The workbook commands that open a shared panel on this window's sheet,
// and the window's own Go to Cell panel.
#include "window/WorkbookWindow.h"

#include "engine/SystemInfo.h"
#include "panels/GlobalPanel.h"
#include "panels/InspectorPageSelection.h"
#include "panels/LabelPanel.h"
#include "panels/PasteFormula.h"
#include "panels/TbColorWell.h"
#include "workbook/WorkbookMgr.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>

namespace vorn {

// True means that the name was known, not that a panel appeared: gotoCell: also gives true when
// the window has no Go to Cell panel.
bool WorkbookWindow::performPanelCommand(const std::string& name, QObject*) {
    if (name == "labelInspector:") {
        selectInspectorPage(kLabelInspectorTag);
        LabelPanel::openPanel();
        LabelPanel::setSheetAndMgr(mgr_->theSheet(), mgr_.get());
    } else if (name == "globalFormatInspector:") {
        selectInspectorPage(kSheetInspectorTag);
        GlobalPanel::showShared();
        GlobalPanel::setSheetAndMgr(mgr_->theSheet(), mgr_.get());
    } else if (name == "formulaBuilder:") {
        PasteFormula::openPanel();
        PasteFormula::setSheetInBook(mgr_->theSheet(), mgr_.get());
    } else if (name == "gotoCell:") {
        gotoCell();
    } else if (name == "orderFrontColorPanel:") {
        orderFrontColorPanel();
    } else {
        return false;
    }
    return true;
}

void WorkbookWindow::gotoCell() {
    QWidget* panel = nib_.gotoCellPanel;
    if (!panel) return;
    // This runs on every opening and again after a refused entry; the unique connection keeps one
    // click from calling doGotoCell more than once.
    connect(nib_.gotoButton, &QPushButton::clicked, this, &WorkbookWindow::doGotoCell, Qt::UniqueConnection);
    panel->show();
    panel->raise();
    panel->activateWindow();
    nib_.gotoText->selectAll();
    nib_.gotoText->setFocus(Qt::OtherFocusReason);
}

// Hides the panel first; if the workbook refuses the text, it beeps and opens the panel again with
// the refused text selected, ready to be typed over.
void WorkbookWindow::doGotoCell() {
    nib_.gotoCellPanel->hide();
    const std::string text = nib_.gotoText->text().toStdString();
    if (mgr_->doGotoCell(text)) return;
    doBeep();
    gotoCell();
}

// The dialog is shared through TbColorWell, so a call while it is open brings the same one
// forward.
void WorkbookWindow::orderFrontColorPanel() {
    QColorDialog& panel = TbColorWell::sharedColorDialog();
    panel.show();
    panel.raise();
    panel.activateWindow();
}

}  // namespace vorn
