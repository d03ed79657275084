#pragma once
// One range of an extract or a scenario, kept in the form it was entered:
// two corners and a sheet key (address form), or the name of a label looked
// up again at every use (label form); never set, it has neither.

#include "engine/CellAddress.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class Cells;
class Sheet;
class TypedArchiver;
class TypedUnarchiver;

struct DefinedRange {
    CellAddress ul = CellAddress::none();
    CellAddress lr = CellAddress::none();
    std::uint16_t sh = 0;
    std::optional<std::string> label;

    bool isAddress() const { return !ul.isNone(); }

    // A reference read against sheet (a range of one of its workbook's
    // sheets, or of sheet itself when it names none) gives the sorted
    // corners and that sheet's key; any other text, the empty one too,
    // becomes the label name.
    void setFromText(const std::string& text, const Sheet* sheet);
    // The label name; empty when unset; else the quoted sheet name, "!" and
    // the range, or the upper-left address alone when singleCell says so. A
    // key that names no sheet shows the address without a sheet.
    std::string text(const Sheet* sheet, bool singleCell) const;
    // The range for a run on store: a label through its workbook (false when
    // no such label), otherwise the stored corners and key.
    bool resolve(Cells* store, CellAddress& first, CellAddress& last, std::uint16_t& key) const;

    // For the sheet's editing operations (none calls them yet): the
    // lower-right corner one row down, its absolute marks dropped; and each
    // corner of an address-form range on sheet sh that lies in ul..lr moved
    // by the offsets, the corners put in order again.
    void growDown();
    void offsetInRangeBy(CellAddress ul, CellAddress lr, std::uint16_t sh, int rows, int cols);

    // The label field of the records: an encoded string, or for a range
    // that has no label, encoding 0 and no bytes (read back as no label).
    static void writeLabel(TypedArchiver& out, const std::optional<std::string>& label);
    static std::optional<std::string> readLabel(TypedUnarchiver& in);
    // A corner of a record: no cell, or an address whose words are in
    // range; anything else raises ArchiveError.
    static CellAddress readCorner(TypedUnarchiver& in, const char* what);
};

}  // namespace vorn
