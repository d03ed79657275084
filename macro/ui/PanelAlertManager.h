#pragma once
// The alert interface of the program with a window system: a macro's
// ALERT( shows an alert panel (answered by the test responder in tests),
// PROMPT( a text prompt and MENU( a list of its items and descriptions.
// The debug operations drive the shared trace panel (macro/ui/DebugPanel.h).
// Everything else keeps the built-in answers.

#include "macro/AlertManager.h"

namespace vorn {

class PanelAlertManager : public AlertManager {
public:
    void doMacroInput(const char* prompt, std::string& answer) override;
    int runMenuItemWith(const std::vector<std::string>& items, const std::vector<std::string>& descriptions,
                        int count) override;
    int runAlert(const char* title, const char* message, const char* button1, const char* button2,
                 const char* button3) override;
    void initDebug() override;
    void clearDebug(int from) override;
    int setDebugString(const char* message, CellAddress at, const char* second) override;
    using AlertManager::setDebugString;
    int debugContinue() override;
    void freeDebug() override;
};

// Installs one PanelAlertManager for the rest of the run.
void installMacroUi();
// Back to the built-in answers.
void uninstallMacroUi();

}  // namespace vorn
