#pragma once
// How the engine reports to the user and asks: messages of the loader and
// the compiler, macro trace and debug output, and the prompts, menus and
// alerts of the macro commands. One manager is installed at a time; the
// default answers the alert with 70 and the menu with 5, leaves a prompt's
// answer as it was and does nothing else.

#include "engine/CellAddress.h"

#include <string>
#include <vector>

namespace vorn {

class Cells;

class AlertManager {
public:
    virtual ~AlertManager();

    virtual void setLoadPanelMessage(const char* text, const char* second);
    virtual void setLoadPanelError(const char* text, const char* second);
    virtual void addLoadPanelError(const char* text);
    virtual void initDebug();
    virtual void clearDebug(int from);
    virtual void setDebugString(const char* text);
    virtual int setDebugString(const char* message, CellAddress at, const char* second);
    virtual int debugContinue();
    virtual void freeDebug();
    virtual void setMacroTraceKey(char key);
    virtual void addMacroTraceText(const char* text);
    virtual void addMacroErrorText(const char* text);
    virtual void setMacroCommandText(const char* text);
    virtual void setMacroInputText(const char* text);
    virtual void setMacroPanelCell(CellAddress at);
    virtual void setMacroAddressAndLine(CellAddress at, const char* line);
    virtual void setMacroPanelShow(int show);
    virtual void setMacroStatusText(const char* text);
    virtual void setMacroPanelInputModeText(const char* text);
    virtual void doMacroInput(const char* prompt, std::string& answer);
    virtual void closeMacroPanel(int how);
    virtual int doMacroStep(Cells* sheet);
    virtual int runMenuItemWith(const std::vector<std::string>& items, const std::vector<std::string>& descriptions,
                                int count);
    virtual void macroError(Cells* sheet, const char* text, int code, const char* second);
    virtual std::string getStatusString(const char* text);
    virtual void setErrorMessage(const char* text, CellAddress at, const char* second);
    virtual void setErrorString(const char* text);
    virtual int runAlert(const char* title, const char* message, const char* button1, const char* button2,
                         const char* button3);
    virtual std::string addInNext(const char* text);
};

// The installed manager (the default one when none is installed).
AlertManager& alertManager();
// Installs a manager the caller keeps alive; null brings the default back.
void setAlertManager(AlertManager* manager);

}  // namespace vorn
