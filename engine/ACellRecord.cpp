#include "engine/ACell.h"

#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>

namespace vorn {

namespace {

// Frees a value or an input read from a record unless it was taken over.
template <class Record>
struct ReadGuard {
    Record& record;
    bool kept = false;
    explicit ReadGuard(Record& r) : record(r) {}
    ~ReadGuard() {
        if (!kept) record.free();
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;
};

[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("damaged cell record: " + what); }

}  // namespace

ByteBuffer ACell::writeCellRecord(char indexForm) {
    TypedArchiver archiver;
    writeCellFields(archiver, indexForm);
    return archiver.takeData();
}

// The parts are written in place rather than built apart and copied in:
// saving a large sheet writes millions of them.
void ACell::writeCellFields(TypedArchiver& archiver, char indexForm) {
    archiver.encodeDoubleBits(address.bits);
    archiver.encodeInt(static_cast<std::int32_t>(theFlags.dfType()));
    const TypedArchiver::PartMark valuePart = archiver.openTaggedPart(kCellValuePart);
    value().writeValueFields(archiver);
    archiver.closeTaggedPart(valuePart);
    if (indexForm) {
        archiver.encodeTaggedPartHeader(kCellFormatIndexPart, 4);
        archiver.encodeUInt(static_cast<std::uint32_t>(format));
    } else {
        archiver.encodeTaggedPart(kCellFormatPart, getFormat().writeFormatRecord());
    }
    const TypedArchiver::PartMark inputPart = archiver.openTaggedPart(kCellInputPart);
    if (isFull()) {
        fullPart()->input.writeInputFields(archiver);
    } else {
        // The input a compact cell stands for.
        char number[32];
        Input::writeTextOnlyFields(archiver, compactText(number));
    }
    archiver.closeTaggedPart(inputPart);
}

// Everything is read and checked before the cell or the store changes, so a
// damaged record leaves both as they were.
void ACell::readCellRecord(Cells* store, ByteView data) {
    const ValueChangeNote note{*this};
    Cells* const on = store ? store : myCells();
    if (!on) throw ArchiveError("a cell record is read into a store, and this cell has none");

    TypedUnarchiver unarchiver = TypedUnarchiver::viewingInOrder(data);
    const CellAddress at{unarchiver.decodeDoubleBits()};
    if (at.rowWord() > static_cast<std::uint32_t>(maxCoord) || at.colWord() > static_cast<std::uint32_t>(maxCoord))
        damaged("the address is no cell of a sheet");
    const unsigned dfType = static_cast<unsigned>(unarchiver.decodeInt()) & 3u;

    Value readValue;
    ReadGuard valueGuard(readValue);
    readValue.readValueRecord(unarchiver.decodeTaggedPartView(kCellValuePart));

    // The format: a record of its own, or a position in the store's table.
    Format wanted;
    int index = -1;
    const TaggedPartHeader header = unarchiver.decodeTaggedPartHeader();
    if (header.tag == (kTaggedPartBit | kCellFormatPart)) {
        const ByteView part = unarchiver.decodeDataView();
        if (part.size() != header.length) damaged("the format part's length does not match its data");
        wanted.readFormatRecord(part);
    } else if (header.tag == (kTaggedPartBit | kCellFormatIndexPart)) {
        if (header.length != 4) damaged("the format index part is not 4 bytes long");
        const std::uint32_t stored = unarchiver.decodeUInt();
        if (stored >= static_cast<std::uint32_t>(on->formats().count()))
            damaged("format index " + std::to_string(stored) + " lies outside the store's " +
                    std::to_string(on->formats().count()) + " formats");
        index = static_cast<int>(stored);
        wanted = on->formatAt(index);
    } else {
        damaged("the second part is no format");
    }
    // A font the sheet does not have is shown in the sheet's font 0.
    if (wanted.fontNum < 0 || wanted.fontNum >= on->fonts().numFonts()) {
        wanted.fontNum = 0;
        index = -1;
    }

    const Input::StoredFields input = Input::decodeInputRecord(unarchiver.decodeTaggedPartView(kCellInputPart));
    if (!unarchiver.atEnd()) damaged("fields follow the input part");

    // Commit. A plain constant, most of what a sheet holds, goes straight
    // into the compact form; anything else is made in full.
    free();
    init(at);
    theFlags.setDfType(dfType);
    format = index >= 0 ? index : on->addFormat(wanted);
    if (takeCompact(on, readValue, input)) {
        valueGuard.kept = true;
        if (!on->displayStringsDeferred()) setDisplayString(getFormat().displayFormat);
        return;
    }
    in().myCells = on;
    val() = readValue;
    valueGuard.kept = true;
    in().takeStoredFields(input);

    if (in().programRejected) {
        // The stored program was refused; the text the user typed is what
        // counts, so it is compiled again.
        if (!in().parseRpn(nullptr, nullptr)) {
            val().setError(kErrFormula);
            setRecalc(kRecalcDone);
        }
    }
    if (hasFormula() && on->findCell(address) == this) on->addFormulaCell(this);
    if (!on->displayStringsDeferred()) setDisplayString(getFormat().displayFormat);
}

}  // namespace vorn
