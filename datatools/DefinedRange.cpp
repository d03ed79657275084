/*
 * Turns entered text into a range, turns it back into text and resolves it for a run. A set label
 * decides the form in text and resolve, while the editing operations act only on stored corners.
 * The record helpers at the end are shared with the scenario record, so a change to their layout
 * changes that format too.
 */
#include "datatools/DefinedRange.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "engine/SheetReference.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

namespace vorn {

void DefinedRange::setFromText(const std::string& text, const Sheet* sheet) {
    // Both forms are cleared first, so a range never holds a label and corners from two different
    // texts. The key is not reset, and has no meaning for a label.
    label.reset();
    ul = lr = CellAddress::none();
    CellAddress first = CellAddress::none();
    CellAddress second = CellAddress::none();
    std::uint16_t key = 0;
    bool read = false;
    if (sheet) {
        read = isValidAddress(text, first, second, key, sheet) == kReferenceResolved;
    } else {
        // Without a sheet the text is read by itself and no sheet can be looked up, so the key
        // stays 0.
        read = isValidAddress(std::string_view(text), first, second, 0) == 1;
    }
    if (!read) {
        label = text;
        return;
    }
    if (second.isNone()) second = first;
    // Sorting makes D5:B2 the same as B2:D5, so later code can take ul as the upper-left corner.
    sortRange(first, second);
    ul = first;
    lr = second;
    sh = key;
}

std::string DefinedRange::text(const Sheet* sheet, bool singleCell) const {
    if (label) return *label;
    if (!isAddress()) return {};
    std::string out;
    CellsInterface* bridge = sheet ? sheet->cells.bridge() : nullptr;
    const char* name = bridge ? bridge->getNameForKey(sh) : nullptr;
    if (name) {
        out += '"';
        out += name;
        out += "\"!";
    }
    std::string range;
    if (singleCell)
        adToStr(ul, range);
    else
        rangeToStr(ul, lr, range);
    return out + range;
}

bool DefinedRange::resolve(Cells* store, CellAddress& first, CellAddress& last, std::uint16_t& key) const {
    // A range that was never set also ends here and returns true with no cell in first, so the
    // caller has to test the corner as well as the result.
    if (!label) {
        first = ul;
        last = lr.isNone() ? ul : lr;
        key = sh;
        return true;
    }
    CellsInterface* bridge = store ? store->bridge() : nullptr;
    CellAddress a = CellAddress::none();
    CellAddress b = CellAddress::none();
    std::uint16_t k = 0;
    // The lookup fills local values, so a failed one leaves the caller's variables as they were.
    if (!bridge || !bridge->findLabel(*label, a, b, k)) return false;
    if (b.isNone()) b = a;
    first = a;
    last = b;
    key = k;
    return true;
}

void DefinedRange::growDown() {
    if (!lr.isNone()) lr = makeAddress(rowOfAddress(lr) + 1, colOfAddress(lr));
}

void DefinedRange::offsetInRangeBy(CellAddress first, CellAddress last, std::uint16_t key, int rows, int cols) {
    if (!isAddress() || sh != key) return;
    // The corners move independently: for A1:A10, moving the block A5:A20 down 2 rows shifts only
    // the lower corner and gives A1:A12.
    if (cellInRange(ul, first, last)) ul = offsetAllAddress(ul, rows, cols);
    if (cellInRange(lr, first, last)) lr = offsetAllAddress(lr, rows, cols);
    // When only one corner moved it may now lie above or left of the other.
    sortRange(ul, lr);
}

void DefinedRange::writeLabel(TypedArchiver& out, const std::optional<std::string>& label) {
    if (label) return out.encodeString(*label);
    out.encodeUInt(0);
    out.encodeData(nullptr, 0);
}

std::optional<std::string> DefinedRange::readLabel(TypedUnarchiver& in) {
    const std::uint32_t encoding = in.decodeUInt();
    const ByteView bytes = in.decodeDataView();
    if (encoding == 0) {
        // Bytes with encoding 0 could not be turned into text, so they are refused rather than
        // dropped.
        if (bytes.size() != 0) throw ArchiveError("a text of " + std::to_string(bytes.size()) + " bytes without encoding");
        return std::nullopt;
    }
    return textFromEncodedBytes(encoding, bytes.data(), bytes.size());
}

CellAddress DefinedRange::readCorner(TypedUnarchiver& in, const char* what) {
    const CellAddress at{in.decodeDoubleBits()};
    // No cell is a valid stored value, marking a label or unset range, so it is let through before
    // the words are checked.
    if (at.isNone()) return at;
    // An address word with its top bit set is out of range; this refuses it before it can reach
    // any row or column arithmetic.
    if ((at.rowWord() & 0x80000000u) || (at.colWord() & 0x80000000u))
        throw ArchiveError(std::string("a corner of the ") + what + " range that is no cell");
    return at;
}

}  // namespace vorn
