#pragma once
// The alert manager of the program: the engine's alerts (a refused extract,
// for one) are shown as alert panels through the workbook's alert hook; a
// macro's prompts, menus and trace go to the macro panels; its other
// reports stay with the built-in manager.

#include "macro/ui/PanelAlertManager.h"

namespace vorn {

class WindowAlertManager : public PanelAlertManager {
public:
    int runAlert(const char* title, const char* message, const char* button1, const char* button2,
                 const char* button3) override;
};

// The program's one manager.
WindowAlertManager& windowAlertManager();

}  // namespace vorn
