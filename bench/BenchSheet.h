#pragma once
// A sheet of its own (no workbook, automatic recalculation on) for the
// engine benchmarks, filled and edited only as a user or a file reaches it:
// put makes an entry without recalculating, as loading or pasting fills a
// sheet; enter is the user's entry, which recalculates. Cells are named by
// 0-based row and column.
//
// The large sheets are built once per run and kept only while the
// benchmarks using them run: sharedSheet frees the sheet held before it
// builds another, so a program never holds two of them.

#include "engine/ACell.h"
#include "engine/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

class BenchSheet {
public:
    BenchSheet() {
        sheet_.init();
        sheet_.setAutorecalc(1);
    }
    ~BenchSheet() { sheet_.free(); }
    BenchSheet(const BenchSheet&) = delete;
    BenchSheet& operator=(const BenchSheet&) = delete;

    Sheet& sheet() { return sheet_; }

    static CellAddress at(int row, int column) {
        return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    }

    // False when the entry was refused.
    bool put(int row, int column, const std::string& text) {
        return sheet_.setCellString(text.c_str(), at(row, column), 0, nullptr, nullptr, 0, 0) != 0;
    }
    bool enter(int row, int column, const std::string& text) {
        return sheet_.enterCellString(text.c_str(), at(row, column), 0, nullptr, nullptr) != 0;
    }
    void recalc() { sheet_.doRecalc(); }

    // The cell's number; NaN without a cell or a number.
    double number(int row, int column) {
        const ACell* cell = sheet_.cells.findCell(at(row, column));
        if (!cell || cell->value().type != kValueNumber) return std::numeric_limits<double>::quiet_NaN();
        return cell->valueNumber();
    }
    bool holds(int row, int column, double expected) { return number(row, column) == expected; }

private:
    Sheet sheet_;
};

// The sheet named name, built by build when it is not the one held already.
inline BenchSheet& sharedSheet(const std::string& name, const std::function<void(BenchSheet&)>& build) {
    static std::string heldName;
    static std::unique_ptr<BenchSheet> held;
    if (!held || heldName != name) {
        held.reset();
        heldName.clear();
        held = std::make_unique<BenchSheet>();
        build(*held);
        heldName = name;
    }
    return *held;
}

// "A1", "B20000": a relative address as typed.
inline std::string cellName(int row, int column) {
    char letters[8];
    int n = 0;
    for (int c = column + 1; c > 0 && n < 8; c = (c - 1) / 26) letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    std::string name(letters, letters + n);
    std::reverse(name.begin(), name.end());
    name += std::to_string(row + 1);
    return name;
}

// The parts one after the other (a formula's text from its pieces).
inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

// Whole numbers written without a fraction, as a user types them.
inline std::string wholeText(double n) { return std::to_string(static_cast<long long>(std::llround(n))); }

}  // namespace vorn
