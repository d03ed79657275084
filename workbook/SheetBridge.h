#pragma once
// The engine bridge of one sheet of a workbook. It answers the sheet's
// questions from the workbook's shared state and passes its notices to every
// window open on the workbook, so a sheet never holds a pointer to one
// window that may close before the others.
//
// Spread over:
//   SheetBridge.cpp                    the questions and notices of the sheet
//   SheetBridgeMacroHooks.cpp          the print and view questions of a macro
//   workbook/WorkbookMgrMacroSave.cpp  the save a macro asks for

#include "engine/CellsInterface.h"

namespace vorn {

class SheetKey;
class WorkbookDocument;

class SheetBridge final : public CellsInterface {
public:
    SheetBridge(WorkbookDocument& document, SheetKey& key) : document_(document), key_(key) {}

    void sheetChanged() override;
    void redrawAll() override;
    void redrawRect(const VRect& rect) override;
    void updateRect(const VRect& rect) override;
    void redrawRange(CellAddress start, CellAddress end) override;
    void updateLayers(int layers) override;
    void sheetChangedSize() override;
    void setChanged(int changed) override;

    std::uint16_t sheetKey() const override;
    const char* sheetName() const override;
    CellAddress theCellAddress() const override;
    WorkbookMgr* getBook() override;
    Cells* getCells() override;
    Sheet* getSheetForKey(std::uint16_t key) override;
    Cells* getCellsForKey(std::uint16_t key) override;
    void workbookStores(std::vector<Cells*>& stores) override;
    const char* getNameForKey(std::uint16_t key) override;
    Sheet* sheetWithName(const std::string& name) override;
    bool findLabel(const std::string& name, CellAddress& first, CellAddress& second,
                   std::uint16_t& key) override;
    int numberOfLabels() override;
    std::optional<std::string> labelAt(int index) override;
    void addLabel(const std::string& name, CellAddress first, CellAddress last, std::uint16_t key,
                  int grow) override;
    void cellsMoved(CellAddress s1, CellAddress s2, int dr, int dc) override;
    void rangeGrown(CellAddress start, CellAddress end) override;
    Sheet* readSheet(const std::string& sheetName, const std::string& bookPath,
                     std::optional<std::string>& name) override;
    const char* patternAtIndex(int code) const override;
    const char* nameAtIndex(int code) const override;
    const DisplayFormatter* formatterAtIndex(int code) const override;

    bool runScript(const std::string& name) override;
    bool saveWorkbook() override;
    bool hasScript(const std::string& name) override;
    // The first window that takes them (SheetBridgeMacroHooks.cpp).
    bool printReport(const std::string& name) override;
    bool printRange(CellAddress first, CellAddress last) override;
    bool visibleRect(VRect& rect) override;

    void prepareExecuteRpn() override {}
    void finishedExecuteRpn() override {}
    void beginRecalc() override {}
    void showProgress(const char*) override {}
    // Yes once after the user asked a running macro to stop.
    int shouldStop() override;
    void noteCommand(int, const CellAddress*, int) override {}

private:
    WorkbookDocument& document_;
    SheetKey& key_;
};

}  // namespace vorn
