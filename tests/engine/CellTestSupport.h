#pragma once
// A store with a workbook stand-in behind its bridge: display-format names,
// a sheet key and the stores of other sheets, as a test sets them.

#include "engine/Cells.h"
#include "RecordingCellsInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace vorn {

class TestBridge : public RecordingCellsInterface {
public:
    std::uint16_t key = 0;
    std::map<int, std::string> names;  // display-format names by code
    std::map<std::uint16_t, Cells*> sheets;
    int changes = 0;

    Cells* getCellsForKey(std::uint16_t k) override {
        const auto found = sheets.find(k);
        return found == sheets.end() ? nullptr : found->second;
    }
    std::uint16_t sheetKey() const override { return key; }
    const char* nameAtIndex(int code) const override {
        const auto found = names.find(code);
        return found == names.end() ? nullptr : found->second.c_str();
    }
    const char* patternAtIndex(int code) const override { return nameAtIndex(code); }
    void sheetChanged() override { ++changes; }
};

// A store that is freed at the end of the test, so that the sanitizers see
// every leak and double free.
struct HeldStore {
    Cells cells;
    TestBridge bridge;
    explicit HeldStore(std::uint16_t key = 0) {
        cells.init();
        bridge.key = key;
        cells.setBridge(&bridge);
    }
    ~HeldStore() { cells.free(); }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;
    Cells* operator->() { return &cells; }
};

inline CellAddress at(std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); }

// A cell outside any store, freed at the end of the test.
struct HeldCell {
    ACell cell;
    HeldCell() { cell.init(makeAddress(0, 0)); }
    ~HeldCell() { cell.free(); }
    ACell* operator->() { return &cell; }
};

}  // namespace vorn
