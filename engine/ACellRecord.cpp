#include "engine/ACell.h"

#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>
#include <utility>

namespace vorn {

namespace {

[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("damaged cell record: " + what); }

Cells& storeToReadInto(Cells* store, Cells* own) {
    if (store) return *store;
    if (own) return *own;
    throw ArchiveError("a cell record is read into a store, and this cell has none");
}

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

ACell::DecodedRecord::DecodedRecord(DecodedRecord&& other) noexcept { *this = std::move(other); }

ACell::DecodedRecord& ACell::DecodedRecord::operator=(DecodedRecord&& other) noexcept {
    if (this != &other) {
        value_.free();
        at_ = other.at_;
        dfType_ = other.dfType_;
        value_ = other.value_;
        other.value_.init();  // the text is this one's now
        indexed_ = other.indexed_;
        index_ = other.index_;
        format_ = other.format_;
        input_ = std::move(other.input_);
        compact_ = other.compact_;
    }
    return *this;
}

// Everything is read and checked before the cell or the store changes, so a
// damaged record leaves both as they were.
void ACell::readCellRecord(Cells* store, ByteView data) {
    storeToReadInto(store, myCells());  // before the record, which may be damaged too
    DecodedRecord record = decodeCellRecord(data);
    takeDecodedRecord(store, record);
}

ACell::DecodedRecord ACell::decodeCellRecord(ByteView data) {
    DecodedRecord record;
    TypedUnarchiver unarchiver = TypedUnarchiver::viewingInOrder(data);
    record.at_ = CellAddress{unarchiver.decodeDoubleBits()};
    if (record.at_.rowWord() > static_cast<std::uint32_t>(maxCoord) ||
        record.at_.colWord() > static_cast<std::uint32_t>(maxCoord))
        damaged("the address is no cell of a sheet");
    record.dfType_ = static_cast<unsigned>(unarchiver.decodeInt()) & 3u;

    record.value_.readValueRecord(unarchiver.decodeTaggedPartView(kCellValuePart));

    // The format: a record of its own, or a position in the store's table.
    const TaggedPartHeader header = unarchiver.decodeTaggedPartHeader();
    if (header.tag == (kTaggedPartBit | kCellFormatPart)) {
        const ByteView part = unarchiver.decodeDataView();
        if (part.size() != header.length) damaged("the format part's length does not match its data");
        record.format_.readFormatRecord(part);
    } else if (header.tag == (kTaggedPartBit | kCellFormatIndexPart)) {
        if (header.length != 4) damaged("the format index part is not 4 bytes long");
        record.indexed_ = true;
        record.index_ = unarchiver.decodeUInt();
    } else {
        damaged("the second part is no format");
    }

    record.input_ = Input::decodeInputRecord(unarchiver.decodeTaggedPartView(kCellInputPart));
    if (!unarchiver.atEnd()) damaged("fields follow the input part");

    const Input::StoredFields& input = record.input_;
    const bool onlyText = input.withText && input.program.empty() && !input.rejected;
    const bool noInput = !input.withText && input.program.empty() && !input.rejected;
    record.compact_ = compactFormOf(record.value_, onlyText ? input.text.c_str() : nullptr, noInput);
    // A cell kept in full takes its text and program in blocks of its own;
    // made here, they cost the taking in only their sharing.
    if (record.compact_ == kLinkFull) Input::makeBlocks(record.input_);
    return record;
}

void ACell::takeDecodedRecord(Cells* store, DecodedRecord& record) {
    Cells* const on = &storeToReadInto(store, myCells());

    Format wanted;
    int index = -1;
    if (record.indexed_) {
        if (record.index_ >= static_cast<std::uint32_t>(on->formats().count()))
            damaged("format index " + std::to_string(record.index_) + " lies outside the store's " +
                    std::to_string(on->formats().count()) + " formats");
        index = static_cast<int>(record.index_);
        wanted = on->formatAt(index);
    } else {
        wanted = record.format_;
    }
    // A font the sheet does not have is shown in the sheet's font 0.
    if (wanted.fontNum < 0 || wanted.fontNum >= on->fonts().numFonts()) {
        wanted.fontNum = 0;
        index = -1;
    }

    // Commit. A plain constant, most of what a sheet holds, goes straight
    // into the compact form; anything else is made in full. From here on
    // the cell changes, whichever way this ends; the store is told at once,
    // not through the cell, as a sheet's load takes in millions. A cell
    // made for the record (as a sheet's load makes each) holds nothing to
    // free.
    struct StoreNote {
        Cells& store;
        CellAddress at;
        ~StoreNote() { store.noteValueChanged(at); }
    } note{*on, record.at_};
    if (link_ != kCompactEmpty) free();
    init(record.at_);
    theFlags.setDfType(record.dfType_);
    format = index >= 0 ? index : on->addFormat(wanted);
    if (takeCompact(on, record.value_, record.compact_)) {
        if (!on->displayStringsDeferred()) setDisplayString(getFormat().displayFormat);
        return;
    }
    in().myCells = on;
    val() = record.value_;
    record.value_.init();  // the cell's now
    in().takeStoredFields(record.input_);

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
