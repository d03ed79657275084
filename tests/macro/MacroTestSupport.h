#pragma once
// A registry on one sheet behind a recording bridge that can be told to ask
// a running macro to stop after a number of questions; macros are added by
// name and text, run, and their globals read back.

#include "engine/CellAddress.h"
#include "engine/FixedFontProvider.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "macro/MacroLanguage.h"
#include "macro/Script.h"
#include "tests/common/LayerGuard.h"
#include "tests/engine/RecordingCellsInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

// Says yes to the question whether to stop once it has been asked `after`
// times (never when negative).
class StoppingBridge : public RecordingCellsInterface {
public:
    int after = -1;
    int asked = 0;
    int shouldStop() override { return after >= 0 && ++asked > after ? 1 : 0; }
};

struct MacroFixture : ::testing::Test {
    LayerGuard<installMacro, uninstallMacro> macro;
    FixedFontProvider fonts;
    StoppingBridge bridge;
    Sheet sheet;
    Script script;
    ScriptError error;

    MacroFixture() {
        FontProvider::setCurrent(&fonts);
        sheet.init();
        sheet.setOwningBook(nullptr, &bridge);
        bridge.clear();
        script.cells = &sheet.cells;
    }
    ~MacroFixture() override {
        sheet.free();
        FontProvider::setCurrent(nullptr);
    }

    void add(const std::string& name, const std::string& text, int autoExecute = 0) {
        AScript macro;
        macro.setName(name);
        macro.setText(text);
        macro.autoExecute = autoExecute;
        script.addScript(macro);
    }
    bool run(const std::string& name) {
        for (int i = 0; i < script.scriptCount(); ++i) script.scriptAt(i).sheetInterface = &bridge;
        error = ScriptError{};
        return script.run(name.c_str(), error);
    }
    double global(const char* name) { return script.getVar(name)->number; }
    // Runs the text as macro "M"; the error code, 0 when it ran to its end.
    int runText(const std::string& text) {
        add("M", text);
        return run("M") ? 0 : error.code;
    }
    // The statement's value as ?r.
    double value(const std::string& statement) {
        EXPECT_EQ(runText("?r := " + statement), 0) << statement;
        return global("?r");
    }
    // The cell a reference text such as "B2" names.
    static CellAddress at(const char* text) {
        CellAddress a = CellAddress::none();
        isCellNum(text, a, 0);
        return plainAddress(a);
    }
};

}  // namespace vorn
