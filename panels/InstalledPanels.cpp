#include "panels/InstalledPanels.h"

#include "panels/LabelPanel.h"
#include "workbook/WorkbookPanels.h"

namespace vorn {

namespace {

class InstalledPanels : public WorkbookPanels {
public:
    void reloadLabelPanel() override { LabelPanel::reloadShared(); }
    void setSheetInspectorFormat(GlobalFormat&, Sheet&) override {}
};

}  // namespace

void installWorkbookPanels() {
    static InstalledPanels panels;
    setWorkbookPanels(&panels);
}

}  // namespace vorn
