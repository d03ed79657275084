#pragma once
// An alert manager for the console: prints every call, in a fixed format,
// to its stream (standard output unless told otherwise), and shows alerts
// through the workbook's alert panels. An address is printed as its row and
// column counted from 0, absolute marks removed.

#include "macro/AlertManager.h"

#include <cstdio>

namespace vorn {

class TestAlertManager : public AlertManager {
public:
    explicit TestAlertManager(std::FILE* out = stdout) : out_(out) {}

    void setLoadPanelMessage(const char* text, const char* second) override;
    void setLoadPanelError(const char* text, const char* second) override;
    void addLoadPanelError(const char* text) override;
    void initDebug() override;
    void clearDebug(int from) override;
    void setDebugString(const char* text) override;
    int setDebugString(const char* message, CellAddress at, const char* second) override;
    int debugContinue() override;
    void freeDebug() override;
    void setMacroTraceKey(char key) override;
    void addMacroTraceText(const char* text) override;
    void addMacroErrorText(const char* text) override;
    void setMacroCommandText(const char* text) override;
    void setMacroInputText(const char* text) override;
    void setMacroPanelCell(CellAddress at) override;
    void setMacroAddressAndLine(CellAddress at, const char* line) override;
    void setMacroPanelShow(int show) override;
    void setMacroStatusText(const char* text) override;
    void setMacroPanelInputModeText(const char* text) override;
    void doMacroInput(const char* prompt, std::string& answer) override;
    void closeMacroPanel(int how) override;
    int doMacroStep(Cells* sheet) override;
    int runMenuItemWith(const std::vector<std::string>& items, const std::vector<std::string>& descriptions,
                        int count) override;
    void macroError(Cells* sheet, const char* text, int code, const char* second) override;
    std::string getStatusString(const char* text) override;
    void setErrorMessage(const char* text, CellAddress at, const char* second) override;
    void setErrorString(const char* text) override;
    int runAlert(const char* title, const char* message, const char* button1, const char* button2,
                 const char* button3) override;
    std::string addInNext(const char* text) override;

private:
    std::FILE* out_;
};

}  // namespace vorn
