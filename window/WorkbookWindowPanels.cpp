// The workbook commands that open a shared panel on this window's sheet.
#include "window/WorkbookWindow.h"

#include "panels/GlobalPanel.h"
#include "panels/InspectorPageSelection.h"
#include "panels/LabelPanel.h"
#include "panels/PasteFormula.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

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
    } else {
        return false;
    }
    return true;
}

}  // namespace vorn
