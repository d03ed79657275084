// A table of the formula language's names by opcode, written into cells:
// for the people who keep the name tables, a way to see them as the sheet
// reads them.
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/NameTables.h"

#include <cstdint>
#include <vector>

namespace vorn {

namespace {

constexpr int kFunctionTableCodes = 2000;

}  // namespace

void Cells::createFunctionTable(CellAddress at) {
    if (at.isNone()) return;
    at = plainAddress(at);
    const std::int64_t firstRow = rowOfAddress(at);
    const std::int64_t firstCol = colOfAddress(at);
    std::int64_t k = 0;
    // One row for each opcode that has names: the code, then its names in
    // table order, one to a column.
    auto writeRow = [&](int code, const std::vector<const char*>& names) {
        const std::int64_t row = firstRow + k;
        if (row > maxCoord) return;
        ++k;
        const auto r = static_cast<std::uint32_t>(row);
        if (ACell* cell = newCell(makeAddress(r, static_cast<std::uint32_t>(firstCol))))
            cell->setNumber(static_cast<double>(code));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::int64_t col = firstCol + 1 + static_cast<std::int64_t>(i);
            if (col > maxCoord) break;
            if (ACell* cell = newCell(makeAddress(r, static_cast<std::uint32_t>(col)))) cell->setString(names[i]);
        }
    };
    auto table = [&](const auto* rows, int count) {
        std::vector<std::vector<const char*>> byCode(kFunctionTableCodes);
        for (int i = 0; i < count; ++i)
            if (rows[i].opcode >= 0 && rows[i].opcode < kFunctionTableCodes)
                byCode[static_cast<std::size_t>(rows[i].opcode)].push_back(rows[i].name);
        for (int code = 0; code < kFunctionTableCodes; ++code)
            if (!byCode[static_cast<std::size_t>(code)].empty()) writeRow(code, byCode[static_cast<std::size_t>(code)]);
    };
    table(funcs, kFuncRowCount);
    table(consts, kConstRowCount);
    table(oprs, kOprRowCount);
    noteStructureChanged();
}

}  // namespace vorn
