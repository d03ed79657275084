#pragma once
// A sheet in a workbook stand-in that records what the sheet tells it,
// measured with the fixed test fonts (7.5 points a character at 12 points),
// and freed at the end of the test so that the sanitizers see every leak.

#include "RecordingCellsInterface.h"
#include "engine/FixedFontProvider.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "tests/common/CellRef.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

struct SheetFixture : ::testing::Test {
    FixedFontProvider fonts;
    RecordingCellsInterface bridge;
    Sheet sheet;

    SheetFixture() {
        FontProvider::setCurrent(&fonts);
        sheet.init();
        sheet.setOwningBook(nullptr, &bridge);
        bridge.clear();
    }
    ~SheetFixture() override {
        sheet.free();
        FontProvider::setCurrent(nullptr);
    }

    // An entry without label prefixes, recalculation or redrawing.
    int put(const char* cell, const char* text) {
        return sheet.setCellString(text, ref(cell), 0, nullptr, nullptr, 0, 0);
    }
    ACell* cell(const char* at) { return sheet.cells.findCell(ref(at)); }
    // The display string, "(none)" for a null one or a missing cell.
    std::string shown(const char* at) {
        ACell* c = cell(at);
        return c && c->displayString() ? std::string(c->displayString()) : std::string("(none)");
    }
    double number(const char* at) {
        ACell* c = cell(at);
        return c ? c->valueNumber() : -12345.0;
    }
    int error(const char* at) {
        ACell* c = cell(at);
        return c && c->value().type == kValueError ? c->valueError() : -1;
    }
};

}  // namespace vorn
