#pragma once
// Database criteria matching. A database is a range whose first row holds
// field names and whose further rows are records; a criteria range has the
// same shape, its first row naming fields and each further row one set of
// conditions, all of which a record must meet. A record is selected when it
// meets the conditions of at least one criteria row. DataFind walks the
// records of one database one by one (init, tryNextRow until it gives
// kNoMoreRecords, free); DataMatch is one condition.
//
// A condition is a text pattern (matchStrcmp), a number (equal exactly; 0
// also holds for a missing or non-number field), or a formula written for
// the first record. A formula condition is run as a copy of the criteria
// cell's program with its relative references moved down to the record,
// on the database's sheet; the criteria cell itself is never changed.
//
// Ranges of whole columns stop at the last row that holds cells in their
// store, and only the criteria cells that exist are read, so neither range
// costs more than the cells it holds.

#include "engine/ACell.h"
#include "engine/CellAddress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class Cells;
struct _rowHeader;

struct DataMatch {
    enum Kind { kNone = 0, kText = 1, kNumber = 2, kFormula = 3 };
    int kind = kNone;
    std::string text;     // kind 1
    double number = 0.0;  // kind 2
    int formula = -1;     // kind 3: the prepared copy in its DataFind

    void set(const char* pattern) {
        free();
        text = pattern ? pattern : "";
        kind = kText;
    }
    void set(double n) {
        free();
        number = n;
        kind = kNumber;
    }
    void setFormula(int index) {
        free();
        formula = index;
        kind = kFormula;
    }
    void free() {
        text.clear();
        kind = kNone;
    }
};

class DataFind {
public:
    static constexpr int kNotSelected = 0;
    static constexpr int kSelected = 1;
    static constexpr int kNoMoreRecords = 2;

    Cells* dbStore = nullptr;
    Cells* critStore = nullptr;
    CellAddress dbStart, dbEnd;
    CellAddress critStart, critEnd;
    int critRows = 0;
    int critColumns = 0;
    int dbRows = 0;
    int dbColumns = 0;
    int currentRecord = 0;

    DataFind() = default;
    DataFind(const DataFind&) = delete;
    DataFind& operator=(const DataFind&) = delete;
    ~DataFind() { free(); }

    void init(Cells* database, CellAddress start, CellAddress end, Cells* criteria, CellAddress cStart,
              CellAddress cEnd);
    // Steps to the next record: kNoMoreRecords (address untouched) when
    // none is left; otherwise address becomes the record's cell in the
    // database's first column and the result says whether it is selected.
    int tryNextRow(CellAddress& address);
    // The row of the record last stepped to in the database's store, or
    // null when that row holds no cells; good until the store's structure
    // changes.
    _rowHeader* recordRow();
    // 0 when text satisfies pattern, 1 when it does not: "~" first negates,
    // "*" matches the rest when at least one character is left, "?" any one
    // character, anything else itself (case counts).
    static int matchStrcmp(const char* text, const char* pattern);
    void free();

private:
    struct Condition {
        std::uint32_t column = 0;  // the database column it tests
        bool mapped = false;       // false: the field name matched none
        DataMatch match;
    };
    // A formula condition's program, copied once, and the cell it is run in.
    struct FormulaCopy {
        std::vector<std::uint8_t> program;
        ACell cell;
    };

    bool holds(const Condition& condition);
    bool formulaHolds(FormulaCopy& copy);
    ACell* fieldCell(std::uint32_t column);

    // Criteria rows after the field names, each with its conditions; a row
    // without conditions selects every record, so rows after the first such
    // one are not kept.
    std::vector<std::vector<Condition>> rows_;
    std::vector<FormulaCopy> formulas_;
    bool ready_ = false;
    // Where the walk stands in the database store's row table.
    std::size_t rowIndex_ = 0;
    std::uint64_t rowStamp_ = 0;
    bool rowIndexValid_ = false;
};

}  // namespace vorn
