#include "panels/InstalledPanels.h"

#include "panels/GlobalPanel.h"
#include "panels/LabelPanel.h"
#include "panels/TbFontPanel.h"
#include "view/FontPanelLink.h"
#include "workbook/WorkbookPanels.h"

namespace vorn {

namespace {

class InstalledPanels : public WorkbookPanels {
public:
    void reloadLabelPanel() override { LabelPanel::reloadShared(); }
    void setSheetInspectorFormat(GlobalFormat& format, Sheet& sheet) override {
        GlobalPanel::setFormatShared(format, sheet);
    }
};

}  // namespace

void installPanels() {
    static InstalledPanels panels;
    setWorkbookPanels(&panels);
    // A font panel on screen follows the current cell; one not made yet
    // takes the cell's font when it opens.
    setFontPanelSelector([](const std::string& name, double size) {
        if (TbFontPanel* panel = TbFontPanel::existing()) panel->selectSampleFont(FontDragRecord{name, size});
    });
}

void uninstallPanels() {
    setWorkbookPanels(nullptr);
    setFontPanelSelector({});
}

}  // namespace vorn
