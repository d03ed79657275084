/*
 * Gives each test a workbook with the macro language and the data tools installed, and helpers
 * that enter and read cells by addresses such as "B2". Alerts sent to the alert manager collect in
 * alerts, so a test can compare them or expect none. Tests that run several cases replace book and
 * clear the alerts themselves, since both otherwise last for the whole test.
 */
#pragma once
// A workbook with the data tools installed, cells entered by address text,
// and the alerts of the alert manager remembered.

#include "tests/workbook/WorkbookTestSupport.h"

#include "datatools/DataTools.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "macro/AlertManager.h"
#include "macro/MacroLanguage.h"
#include "tests/common/LayerGuard.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class RememberingAlerts : public AlertManager {
public:
    std::vector<std::string> alerts;
    int runAlert(const char* title, const char* message, const char* button1, const char*, const char*) override {
        // Title, message and first button joined by "|", for example "Extract|bad extract|OK". The
        // 1 returned stands in for the user's answer.
        alerts.push_back(std::string(title) + "|" + message + "|" + (button1 ? button1 : ""));
        return 1;
    }
};

// A text that is no address fails the test without stopping it, and the address is still returned.
inline CellAddress at(const std::string& text) {
    CellAddress address = CellAddress::none();
    EXPECT_GT(isCellNum(text.c_str(), address, 0), 0) << text;
    return address;
}

struct DataToolsFixture : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse: the data tools go in after
    // the macro language, and the book goes away while both are still installed.
    LayerGuard<installMacro, uninstallMacro> macro;
    LayerGuard<installDatatools, uninstallDatatools> datatools;
    PinnedWorkbookWorld world;
    RememberingAlerts alerts;
    std::unique_ptr<WorkbookMgr> book;

    DataToolsFixture() {
        setAlertManager(&alerts);
        book = WorkbookMgr::initNew("Book");
    }
    // Runs before the members are destroyed, so the manager never holds a pointer to an alerts
    // object that is gone.
    ~DataToolsFixture() override { setAlertManager(nullptr); }

    Sheet& sheet() { return *book->theSheet(); }
    // A second sheet named name, added after the current one; the first
    // stays shown.
    Sheet& addSheetNamed(const std::string& name) {
        // Remembered because addSheet makes the new sheet the current one; naming it relies on
        // that, and the old index is selected again afterwards.
        const int shown = book->sheetIndex();
        book->addSheet();
        Sheet& added = *book->theSheet();
        EXPECT_TRUE(book->nameChangedAt(book->sheetIndex(), name));
        book->selectSheet(shown);
        return added;
    }
    static void put(Sheet& on, const std::string& address, const std::string& text) {
        on.setCellString(text.c_str(), at(address), 0, nullptr, nullptr, 0, 0);
    }
    void put(const std::string& address, const std::string& text) { put(sheet(), address, text); }
    // The cell's value as text: a number as %g, a string as itself, "" for
    // no cell, "#n" for an error.
    static std::string shown(Sheet& on, const std::string& address) {
        ACell* cell = on.cells.findCell(at(address));
        if (!cell) return "";
        switch (cell->value().type) {
        case kValueNumber:
        case kValueDate: {
            char text[64];
            std::snprintf(text, sizeof text, "%g", cell->value().number);
            return text;
        }
        case kValueString: return cell->value().string ? cell->value().string : "";
        case kValueError: return cell->value().error == 0 ? "(empty)" : "#" + std::to_string(cell->value().error);
        default: return "?";
        }
    }
    std::string shown(const std::string& address) { return shown(sheet(), address); }
    static std::string inputOf(Sheet& on, const std::string& address) {
        ACell* cell = on.cells.findCell(at(address));
        return cell && cell->input().getString() ? cell->input().getString() : "";
    }
};

}  // namespace vorn
