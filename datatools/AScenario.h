#pragma once
// A what-if scenario: one or two input cells and a table whose first column
// (and, with two inputs, first row) holds the values to try; run by
// runScenario (datatools/WorkbookMgrWorkbookScenarios.h). Each range keeps
// the form it was entered in (datatools/DefinedRange.h); only the
// upper-left corner of an input is used.

#include "datatools/DefinedRange.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace vorn {

class Cells;
class Sheet;

class AScenario {
public:
    // The sheet texts are read and written against; not owned.
    Sheet* theSheet = nullptr;
    std::string name;
    DefinedRange input1;
    DefinedRange input2;
    DefinedRange table;

    // The ranges and the name; theSheet stays.
    void copy(const AScenario& from) {
        name = from.name;
        input1 = from.input1;
        input2 = from.input2;
        table = from.table;
    }

    void setName(const std::string& text) { name = text; }
    void setInput1(const std::string& text) { input1.setFromText(text, theSheet); }
    void setInput2(const std::string& text) { input2.setFromText(text, theSheet); }
    void setTable(const std::string& text) { table.setFromText(text, theSheet); }
    std::string getInput1() const { return textOf(input1); }
    std::string getInput2() const { return textOf(input2); }
    std::string getTable() const { return textOf(table); }
    bool getInput1(Cells* store, CellAddress& ul, CellAddress& lr, std::uint16_t& sh) const {
        return input1.resolve(store, ul, lr, sh);
    }
    bool getInput2(Cells* store, CellAddress& ul, CellAddress& lr, std::uint16_t& sh) const {
        return input2.resolve(store, ul, lr, sh);
    }
    bool getTable(Cells* store, CellAddress& ul, CellAddress& lr, std::uint16_t& sh) const {
        return table.resolve(store, ul, lr, sh);
    }

    // Each range whose upper-left corner lies in the row of ul and whose
    // lower-right corner lies in the row of lr grows one row down (rows
    // alone are compared); each address-form range on sh has its corners
    // inside ul..lr moved by the offsets.
    void growRange(CellAddress ul, CellAddress lr) {
        for (DefinedRange* range : {&input1, &input2, &table})
            if (range->isAddress() && !range->lr.isNone() && rowOfAddress(range->ul) == rowOfAddress(ul) &&
                rowOfAddress(range->lr) == rowOfAddress(lr))
                range->growDown();
    }
    void offsetInRangeBy(CellAddress ul, CellAddress lr, std::uint16_t sh, int rows, int cols) {
        for (DefinedRange* range : {&input1, &input2, &table}) range->offsetInRangeBy(ul, lr, sh, rows, cols);
    }

    ByteBuffer writeScenarioRecord() const;
    // Raises ArchiveError for a damaged record, leaving this scenario as it was.
    void readScenarioRecord(const ByteBuffer& record);

private:
    std::string textOf(const DefinedRange& range) const {
        return range.text(theSheet, range.lr.isNone() || range.lr == range.ul);
    }
};

}  // namespace vorn
