/*
 * Picks out the records of a database range that meet a criteria range. init turns the criteria
 * cells into rows_, one list of conditions per criteria row, and keeps formula conditions as
 * private copies in formulas_. tryNextRow then moves currentRecord on and tests that record
 * through holds, which reads a field by way of fieldCell and recordRow or runs a copy through
 * formulaHolds. currentRecord ties them together: it counts from 1 below the field names, and both
 * the sheet row and the formula shift come from it.
 */
#include "formula/DataFind.h"

#include "engine/Cells.h"
#include "engine/RowHeader.h"
#include "formula/ProgramOffset.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {

namespace {

bool isReference(const Value& v) { return v.type == kValueAddress || v.type == kValueRange; }

// The cell's value brought up to date (a stale formula evaluated on store);
// scratch holds it when it is not the cell's own.
const Value& currentValue(ACell& cell, Cells* store, Value& scratch) {
    // The result refers to scratch itself, so a second call with the same scratch ends the first
    // result; nested walks need one scratch each.
    scratch.free();
    if (!cell.hasFormula() || cell.recalc() == kRecalcDone) {
        // A borrowed view: it owns no string, so freeing scratch later is safe.
        scratch = cell.value();
        // A stored reference is not yet the content it points to, so it goes on to getValue below
        // like a stale formula.
        if (!isReference(scratch)) return scratch;
        scratch = Value{};
    }
    int err = 0;
    cell.getValue(scratch, err, store);
    return scratch;
}

// The last row of a range that walks no further than the store's cells.
std::uint32_t lastUsedRow(Cells* store, std::uint32_t first, std::uint32_t last) {
    // An empty store gives a range of one row, which init counts as no records or no criteria.
    if (!store || store->rowCount() == 0) return first;
    const auto highest = static_cast<std::uint32_t>(store->highestRow());
    // With first 0, last 1000 and highest 40 this gives 40; a highest row above the range gives
    // first, so the result never falls before it.
    return std::min(last, std::max(first, highest));
}

}  // namespace

void DataFind::init(Cells* database, CellAddress start, CellAddress end, Cells* criteria, CellAddress cStart,
                    CellAddress cEnd) {
    // Drops the conditions of an earlier init, so one object can serve several searches.
    free();
    dbStore = database;
    critStore = criteria;
    // The corners may come in any order; from here on start is the top left and end the bottom
    // right.
    const std::uint32_t dbTop = std::min(rowOfAddress(start), rowOfAddress(end));
    const std::uint32_t dbLeft = std::min(colOfAddress(start), colOfAddress(end));
    const std::uint32_t dbBottom = lastUsedRow(database, dbTop, std::max(rowOfAddress(start), rowOfAddress(end)));
    const std::uint32_t dbRight = std::max(colOfAddress(start), colOfAddress(end));
    const std::uint32_t critTop = std::min(rowOfAddress(cStart), rowOfAddress(cEnd));
    const std::uint32_t critLeft = std::min(colOfAddress(cStart), colOfAddress(cEnd));
    const std::uint32_t critBottom =
        lastUsedRow(criteria, critTop, std::max(rowOfAddress(cStart), rowOfAddress(cEnd)));
    const std::uint32_t critRight = std::max(colOfAddress(cStart), colOfAddress(cEnd));
    dbStart = makeAddress(dbTop, dbLeft);
    dbEnd = makeAddress(dbBottom, dbRight);
    critStart = makeAddress(critTop, critLeft);
    critEnd = makeAddress(critBottom, critRight);
    // Rows leave out the heading row, columns are counted inclusively: rows 0 to 3 and columns 2
    // to 4 give 3 rows and 3 columns.
    critRows = static_cast<int>(critBottom - critTop);
    critColumns = static_cast<int>(critRight - critLeft + 1);
    dbRows = static_cast<int>(dbBottom - dbTop);
    dbColumns = static_cast<int>(dbRight - dbLeft + 1);
    currentRecord = 0;
    // Leaves ready_ false, so tryNextRow still steps through dbRows records but selects none.
    if (!dbStore || !critStore || !critRows || !critColumns || !dbRows || !dbColumns) return;
    ready_ = true;

    // The database field of each criteria field name that has one.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;
    Value scratch, fieldScratch;
    CellWalk names;
    critStore->walkRange(critStart, makeAddress(critTop, critRight), 0, names);
    for (ACell* name = names.current(); name; name = names.next()) {
        const Value& v = currentValue(*name, critStore, scratch);
        if (v.type != kValueString || !v.string) continue;
        const std::string wanted = v.string;
        const std::uint32_t column = colOfAddress(name->address);
        CellWalk heads;
        dbStore->walkRange(dbStart, makeAddress(dbTop, dbRight), 0, heads);
        for (ACell* head = heads.current(); head; head = heads.next()) {
            const Value& h = currentValue(*head, dbStore, fieldScratch);
            // Names must be equal to the letter, case included; of two equal headings the one the
            // walk meets first is taken.
            if (h.type == kValueString && h.string && wanted == h.string) {
                fields.emplace_back(column, colOfAddress(head->address));
                break;
            }
        }
    }

    // The conditions, row by row, up to the first row that has none.
    CellWalk walk;
    critStore->walkRange(makeAddress(critTop + 1, critLeft), critEnd, 0, walk);
    ACell* cell = walk.current();
    // The cell walk and the row count advance together: a cell of a later row stays current until
    // row reaches it, so a row without cells ends up with no conditions.
    for (std::uint32_t row = critTop + 1; row <= critBottom; ++row) {
        std::vector<Condition> conditions;
        for (; cell && rowOfAddress(cell->address) == row; cell = walk.next()) {
            Condition c;
            const std::uint32_t column = colOfAddress(cell->address);
            const auto field = std::find_if(fields.begin(), fields.end(),
                                            [column](const auto& f) { return f.first == column; });
            if (field != fields.end()) {
                c.column = field->second;
                c.mapped = true;
            }
            // Tested before the value type, so a formula cell acts as a formula condition whatever
            // result it last stored.
            if (cell->hasFormula()) {
                FormulaCopy copy;
                copy.cell.init(cell->address);
                copy.cell.input().copyFrom(&cell->input());
                copy.program.assign(cell->input().rpnStack, cell->input().rpnStack + cell->input().formulaLen());
                formulas_.push_back(std::move(copy));
                // An index, not a pointer, because formulas_ may move its elements as it grows.
                c.match.setFormula(static_cast<int>(formulas_.size()) - 1);
            } else if (cell->value().type == kValueString) {
                c.match.set(cell->value().string);
            } else if (cell->value().type == kValueNumber) {
                c.match.set(cell->value().number);
            } else {
                // Other values, such as dates and errors, add no condition; a row holding nothing
                // else counts as empty and ends the reading.
                continue;
            }
            conditions.push_back(std::move(c));
        }
        const bool empty = conditions.empty();
        rows_.push_back(std::move(conditions));
        if (empty) break;
    }
    scratch.free();
    fieldScratch.free();
}

// Keeps the stores, ranges and currentRecord, but clearing ready_ means that no record is selected
// until the next init.
void DataFind::free() {
    for (FormulaCopy& copy : formulas_) copy.cell.free();
    formulas_.clear();
    rows_.clear();
    ready_ = false;
    rowIndexValid_ = false;
}

_rowHeader* DataFind::recordRow() {
    // Record 0 is the heading row, where the count stands before the first tryNextRow.
    if (!dbStore || currentRecord <= 0) return nullptr;
    const std::uint32_t row = rowOfAddress(dbStart) + static_cast<std::uint32_t>(currentRecord);
    // A changed stamp means rows may have shifted in the table, so the kept index is looked up
    // afresh.
    if (!rowIndexValid_ || rowStamp_ != dbStore->structureStamp()) {
        rowIndex_ = dbStore->firstRowIndexFrom(row);
        rowStamp_ = dbStore->structureStamp();
        rowIndexValid_ = true;
    }
    const std::size_t count = static_cast<std::size_t>(dbStore->rowCount());
    // Records come one row after the other, so the walk only ever steps on.
    while (rowIndex_ < count && static_cast<std::uint32_t>(dbStore->rowAt(static_cast<int>(rowIndex_)).row) < row)
        ++rowIndex_;
    if (rowIndex_ >= count) return nullptr;
    _rowHeader& header = dbStore->rowAt(static_cast<int>(rowIndex_));
    // The index may rest on a later row: if row 5 holds no cells and row 7 does, record row 5
    // gives null and the index waits there until the records reach 7.
    return static_cast<std::uint32_t>(header.row) == row ? &header : nullptr;
}

ACell* DataFind::fieldCell(std::uint32_t column) {
    _rowHeader* header = recordRow();
    if (!header) return nullptr;
    const std::uint32_t row = rowOfAddress(dbStart) + static_cast<std::uint32_t>(currentRecord);
    return dbStore->findCellInRow(header, makeAddress(row, column));
}

int DataFind::tryNextRow(CellAddress& address) {
    if (currentRecord >= dbRows) return kNoMoreRecords;
    ++currentRecord;
    address = makeAddress(rowOfAddress(dbStart) + static_cast<std::uint32_t>(currentRecord), colOfAddress(dbStart));
    if (!ready_) return kNotSelected;
    // One criteria row whose conditions all hold is enough. A row without conditions leaves all
    // true and selects the record.
    for (const std::vector<Condition>& row : rows_) {
        bool all = true;
        for (const Condition& condition : row)
            if (!holds(condition)) {
                all = false;
                break;
            }
        if (all) return kSelected;
    }
    return kNotSelected;
}

bool DataFind::holds(const Condition& condition) {
    const DataMatch& match = condition.match;
    if (match.kind == DataMatch::kFormula)
        return formulaHolds(formulas_[static_cast<std::size_t>(match.formula)]);
    // An unmapped field name and a missing cell are treated alike: v stays null, which fails any
    // text pattern and passes the number 0.
    ACell* cell = condition.mapped ? fieldCell(condition.column) : nullptr;
    Value scratch;
    const Value* v = cell ? &currentValue(*cell, dbStore, scratch) : nullptr;
    bool result = false;
    if (match.kind == DataMatch::kText)
        result = v && v->type == kValueString && v->string && matchStrcmp(v->string, match.text.c_str()) == 0;
    else if (match.kind == DataMatch::kNumber)
        result = v && v->type == kValueNumber ? v->number == match.number : match.number == 0.0;
    else
        result = true;
    // Freed only after the comparison, since v may point into scratch.
    scratch.free();
    return result;
}

bool DataFind::formulaHolds(FormulaCopy& copy) {
    ACell& cell = copy.cell;
    const std::size_t length = copy.program.size();
    if (!cell.input().rpnStack || length == 0) return false;
    std::uint8_t* const program = cell.input().writableProgram();
    // offsetBy changes the program in place, so each record starts from the untouched copy;
    // otherwise shifts would add up, and record 3 would move by 1 + 2 rows instead of 2.
    std::memcpy(program, copy.program.data(), length);
    // Record 1 moves by 0 rows, since the formula is written for it.
    offsetBy(program, length, currentRecord - 1, 0, CellAddress::none(), CellAddress::none(), 0, 0);
    cell.setRecalc(kRecalcStale);
    cell.executeRpn(dbStore, 1);
    // Texts, errors and 0 count as not met.
    return cell.value().type == kValueNumber && cell.value().number != 0.0;
}

int DataFind::matchStrcmp(const char* text, const char* pattern) {
    bool negated = false;
    if (*pattern == '~') {
        negated = true;
        ++pattern;
    }
    bool match = false;
    while (true) {
        // The end of the text is checked before "*": "ab*" against "abc" reaches "*" at "c" and
        // matches, but against "ab" the text ends first and it does not.
        if (!*text || !*pattern) {
            match = !*text && !*pattern;
            break;
        }
        if (*pattern == '*') {
            match = true;
            break;
        }
        if (*pattern != '?' && *pattern != *text) break;
        ++pattern;
        ++text;
    }
    // Negation turns the outcome round: "~ab*" gives 1 for "abc" and 0 for "ab".
    return match != negated ? 0 : 1;
}

}  // namespace vorn
