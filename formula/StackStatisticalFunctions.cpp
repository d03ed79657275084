// The aggregate functions over lists and ranges: SUM, COUNT, AVERAGE, MIN,
// MAX, VAR, STDEV and PROD, with their "@" names, which also count a text as
// the number 0. One pass over the arguments and the existing cells of their
// ranges keeps running figures only. A range within one column is read from
// the column's block of values (engine/RangeCaches.h) when all its cells are
// settled, in the walk's order, so the figures are the walk's to the bit.

#include "engine/RangeCaches.h"
#include "formula/RangeCells.h"
#include "formula/RunningStats.h"
#include "formula/Stack.h"

#include <bit>
#include <cstdint>

namespace vorn {

namespace {

enum class Aggregate { Sum, Count, Average, Maximum, Minimum, Variance, Deviation, Product };

Aggregate aggregateOf(int opcode) {
    switch (opcode) {
    case 14: case 109: return Aggregate::Count;
    case 15: case 110: return Aggregate::Average;
    case 34: case 112: return Aggregate::Maximum;
    case 35: case 111: return Aggregate::Minimum;
    case 36: case 114: return Aggregate::Variance;
    case 37: case 113: return Aggregate::Deviation;
    case 336: case 338: return Aggregate::Product;
    default: return Aggregate::Sum;  // 13, 108
    }
}

// What the aggregates take from each value: the first error met is kept and
// decides the result, numbers count, and with the "@" flag texts count as 0.
// Empty values, dates and (without the flag) texts are passed over.
struct AggregateWalk {
    bool textsCount = false;
    int error = 0;
    RunningStats stats;

    void take(const Value& v, int err) {
        if (!err && v.type == kValueError) err = v.error;
        if (err) {
            if (!error) error = err;
            return;
        }
        if (v.type == kValueNumber)
            stats.add(v.number);
        else if (v.type == kValueString && textsCount)
            stats.add(0.0);
    }
};

// Takes a range of one column from the column's block: false when the
// range must be walked (it spans columns, is short, or holds a cell whose
// read may evaluate a formula or follow a reference).
bool takeFromBlock(Cells* cells, CellAddress first, CellAddress second, AggregateWalk& walk, Aggregate aggregate) {
    if (!cells || first.isNone() || second.isNone()) return false;
    const std::uint32_t column = colOfAddress(first);
    if (colOfAddress(second) != column) return false;
    const std::uint32_t top = std::min(rowOfAddress(first), rowOfAddress(second));
    const std::uint32_t bottom = std::max(rowOfAddress(first), rowOfAddress(second));
    ColumnBlock* block = cells->rangeCaches().blockFor(*cells, column, top, bottom);
    if (!block) return false;
    const auto [begin, end] = block->span(top, bottom);
    if (block->hasUnsettled(begin, end)) return false;
    if (!walk.error) walk.error = block->firstError(begin, end);
    // Once an error is kept the figures no longer matter, and reading
    // settled cells changes nothing.
    if (walk.error) return true;
    RunningStats& s = walk.stats;
    // The running figures of a range start from fresh ones. They serve in
    // full when nothing was counted before; otherwise only what combines to
    // the same bits: the count, the least and the greatest always, the sum
    // when it is +0 so far and the product when it is 1 so far (adding +0
    // and multiplying by 1 change nothing). What is not combined is not
    // wanted by the aggregate.
    const bool fresh = s.count == 0;
    const bool combines = aggregate == Aggregate::Count || aggregate == Aggregate::Minimum ||
                          aggregate == Aggregate::Maximum ||
                          ((aggregate == Aggregate::Sum || aggregate == Aggregate::Average) &&
                           std::bit_cast<std::uint64_t>(s.sum) == 0) ||
                          (aggregate == Aggregate::Product && s.product == 1.0);
    if (!fresh && !combines) {
        for (std::size_t i = begin; i < end; ++i)
            if (block->counts(i, walk.textsCount)) s.add(block->numbers[i]);
        return true;
    }
    const RunningStats f = block->figures(begin, end, walk.textsCount, s.keepSpread);
    if (fresh) {
        s = f;
    } else if (f.count) {
        if (f.minimum < s.minimum) s.minimum = f.minimum;
        if (f.maximum > s.maximum) s.maximum = f.maximum;
        s.count += f.count;
        s.sum += f.sum;
        s.product = f.product;
    }
    return true;
}

}  // namespace

void Stack::doSumFunc(int opcode, int count, int atForm) {
    AggregateWalk walk;
    walk.textsCount = atForm != 0;
    const Aggregate aggregate = aggregateOf(opcode);
    walk.stats.keepSpread = aggregate == Aggregate::Variance || aggregate == Aggregate::Deviation;
    // The last argument comes off the stack first; every argument is taken,
    // also after an error, so the first error in this order is the one kept.
    for (int i = 0; i < count; ++i) {
        OperandValue argument;
        pop(argument);
        if (argument.type == kValueRange) {
            CellAddress first, second;
            Cells* cells = nullptr;
            argument.getRange(first, second, cells);
            if (takeFromBlock(cells, first, second, walk, aggregate)) continue;
            forEachCellValue(cells, first, second, [&walk](const Value& v, int err) {
                walk.take(v, err);
                return true;
            });
        } else {
            OperandValue v;
            int err = 0;
            argument.getValueInit(v, err);
            walk.take(v, err);
        }
    }
    if (walk.error) return pushError(walk.error);
    const RunningStats& s = walk.stats;
    switch (aggregate) {
    case Aggregate::Sum: return pushNumber(s.sum);
    case Aggregate::Count: return pushNumber(static_cast<double>(s.count));
    case Aggregate::Average: return pushNumber(s.average());
    case Aggregate::Maximum: return pushNumber(s.greatest());
    case Aggregate::Minimum: return pushNumber(s.least());
    case Aggregate::Variance: return pushNumber(s.variance());
    case Aggregate::Deviation: return pushNumber(s.deviation());
    case Aggregate::Product: return pushNumber(s.product);
    }
}

}  // namespace vorn
