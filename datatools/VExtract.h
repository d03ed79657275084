#pragma once
// An extract: the records of a data range that meet a criteria range,
// copied into a destination range (run by doExtract, datatools/CellsDoExtract.h).
// Each range keeps the form it was entered in (datatools/DefinedRange.h).
// Its record holds, after the type, the three sheet keys; an older record
// that ends after the type reads them as 0, which names no sheet.

#include "datatools/DefinedRange.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace vorn {

class Cells;
class Sheet;

class VExtract {
public:
    // The sheet texts are read and written against; not owned.
    Sheet* theSheet = nullptr;
    DefinedRange data;
    DefinedRange crit;
    DefinedRange dest;
    // 1 copies; 3 does not resolve the destination; others copy nothing.
    std::int32_t type = 1;
    std::string name;

    // A stored 0 counts as 1.
    int runType() const { return type == 0 ? 1 : type; }

    void setName(const std::string& text) { name = text; }
    void setData(const std::string& text) { data.setFromText(text, theSheet); }
    void setCrit(const std::string& text) { crit.setFromText(text, theSheet); }
    void setDest(const std::string& text) { dest.setFromText(text, theSheet); }
    std::string getData() const { return textOf(data); }
    std::string getCrit() const { return textOf(crit); }
    std::string getDest() const { return textOf(dest); }
    bool getData(Cells* store, CellAddress& ul, CellAddress& lr, std::uint16_t& sh) const {
        return data.resolve(store, ul, lr, sh);
    }
    bool getCrit(Cells* store, CellAddress& ul, CellAddress& lr, std::uint16_t& sh) const {
        return crit.resolve(store, ul, lr, sh);
    }
    bool getDest(Cells* store, CellAddress& ul, CellAddress& lr, std::uint16_t& sh) const {
        return dest.resolve(store, ul, lr, sh);
    }

    // Each range on sheet sh whose corners are exactly ul and lr grows one
    // row down; each address-form range on sh has its corners inside
    // ul..lr moved by the offsets.
    void growRange(CellAddress ul, CellAddress lr, std::uint16_t sh) {
        for (DefinedRange* range : {&data, &crit, &dest})
            if (range->sh == sh && range->ul == ul && range->lr == lr) range->growDown();
    }
    void offsetInRangeBy(CellAddress ul, CellAddress lr, std::uint16_t sh, int rows, int cols) {
        for (DefinedRange* range : {&data, &crit, &dest}) range->offsetInRangeBy(ul, lr, sh, rows, cols);
    }

    ByteBuffer writeExtractRecord() const;
    // Raises ArchiveError for a damaged record, leaving this extract as it was.
    void readExtractRecord(const ByteBuffer& record);

private:
    std::string textOf(const DefinedRange& range) const { return range.text(theSheet, range.lr.isNone()); }
};

}  // namespace vorn
