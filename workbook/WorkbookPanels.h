#pragma once

namespace vorn {

// The shared inspector panels as the workbook commands reach them. The
// panels are built with the user interface, which installs its
// implementation; with none installed nothing is told.

class GlobalFormat;
class Sheet;

class WorkbookPanels {
public:
    virtual ~WorkbookPanels();
    // The Label Inspector, when it exists, reloads its list and fields.
    virtual void reloadLabelPanel() = 0;
    // The Sheet Inspector, when open, shows that sheet's defaults.
    virtual void setSheetInspectorFormat(GlobalFormat& defaults, Sheet& sheet) = 0;
};

// Null uninstalls. The panels must outlive their installation.
void setWorkbookPanels(WorkbookPanels* panels);
WorkbookPanels* workbookPanels();

}  // namespace vorn
