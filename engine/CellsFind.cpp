// The search of the Find panel over the cells of a range.
#include "engine/Cells.h"

#include "engine/DateTimeEntry.h"
#include "engine/NumberEntry.h"
#include "engine/StringCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

bool matches(ACell& cell, const char* text, double number, bool haveDate, double date, const CellSearch& how) {
    const int type = cell.getValueType();
    if (how.numbers && type == kValueNumber && cell.value().number == number) return true;
    if (how.values) {
        const char* value = cell.getValueString();
        if (value && isStrInStr(text, value, how.ignoreCase) >= 0) return true;
        if (type == kValueDate && haveDate && cell.value().number == date) return true;
    }
    if (how.input) {
        const char* input = cell.input().getString();
        if (input && isStrInStr(text, input, how.ignoreCase) >= 0) return true;
    }
    return false;
}

}  // namespace

CellAddress Cells::find(const char* text, CellAddress rangeStart, CellAddress rangeEnd, CellAddress startCell,
                        const CellSearch& how) {
    if (!text || rangeStart.isNone() || rangeEnd.isNone()) return CellAddress::none();
    const std::int64_t r0 = rowOfAddress(rangeStart);
    const std::int64_t c0 = colOfAddress(rangeStart);
    const std::int64_t r1 = std::min<std::int64_t>(rowOfAddress(rangeEnd), std::int64_t{sheetDefaults_.numRows} - 1);
    const std::int64_t c1 = std::min<std::int64_t>(colOfAddress(rangeEnd), std::int64_t{sheetDefaults_.numCols} - 1);
    if (r0 > r1 || c0 > c1) return CellAddress::none();
    // A start outside the range would never come round again.
    std::int64_t sr = r0, sc = c0;
    if (!startCell.isNone()) {
        sr = std::clamp<std::int64_t>(rowOfAddress(startCell), r0, r1);
        sc = std::clamp<std::int64_t>(colOfAddress(startCell), c0, c1);
    }

    const double number = Tbatof(std::string_view(text, std::strlen(text)), static_cast<int>(std::strlen(text)));
    double date = 0.0;
    int kind = 0;
    const bool haveDate = how.values && isDate(text, date, kind) != 0;

    // The positions of the range in search order: every existing cell is
    // given its distance from the start along that order, and the nearest
    // match wins. That answers as stepping through every position would,
    // the start itself last, while visiting only the cells there are.
    const std::uint64_t rows = static_cast<std::uint64_t>(r1 - r0 + 1);
    const std::uint64_t cols = static_cast<std::uint64_t>(c1 - c0 + 1);
    const std::uint64_t total = rows * cols;
    const auto ordinal = [&](std::int64_t r, std::int64_t c) -> std::uint64_t {
        const auto dr = static_cast<std::uint64_t>(r - r0);
        const auto dc = static_cast<std::uint64_t>(c - c0);
        return how.downColumns ? dc * rows + dr : dr * cols + dc;
    };
    const std::uint64_t from = ordinal(sr, sc);
    const auto distance = [&](std::uint64_t at) -> std::uint64_t {
        // 1 for the next position, total for the start itself.
        return how.forward ? (at + total - from - 1) % total + 1 : (from + total - at - 1) % total + 1;
    };

    CellAddress best = CellAddress::none();
    std::uint64_t bestDistance = total + 1;
    CellWalk walk;
    walkRange(makeAddress(static_cast<std::uint32_t>(r0), static_cast<std::uint32_t>(c0)),
              makeAddress(static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1)), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const std::uint64_t d = distance(ordinal(rowOfAddress(cell->address), colOfAddress(cell->address)));
        if (d >= bestDistance) continue;
        if (!matches(*cell, text, number, haveDate, date, how)) continue;
        best = cell->address;
        bestDistance = d;
        // Row by row forwards, the first match after the start is the answer.
        if (d == 1) break;
    }
    return best;
}

}  // namespace vorn
