// The bodies of the records that describe a workbook as a whole: the sheet
// index, the workbook, the display-format table and its number separators.
#include "workbook/WorkbookMgr.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>
#include <string>

namespace vorn {

namespace {

constexpr std::uint32_t kDisplayFormatEntryKind = 0x01;
// The sheet index record ends in the offset of the sheet's start record, as
// eight raw bytes after the typed stream.
constexpr std::size_t kIndexTail = 8;

std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void damaged(const std::string& record, const std::string& what) {
    throw ArchiveError(record + " record: " + what);
}

// The stream part of an index record, checked.
TypedUnarchiver indexStream(const ByteBuffer& body) {
    if (body.size() <= kIndexTail) damaged("sheet index", "too short for its offset");
    return TypedUnarchiver(body.data(), body.size() - kIndexTail);
}

}  // namespace

ByteBuffer WorkbookMgr::_writeSheetIndexRecord(int index) const {
    const Sheet* sheet = document_->sheetAt(index);
    TypedArchiver out;
    out.encodeString(sheet && sheet->name ? *sheet->name : std::string());
    out.encodeUShort(sheet ? sheet->sheetKey : 0);
    ByteBuffer body = out.takeData();
    body.insert(body.end(), kIndexTail, 0);
    return body;
}

ByteBuffer WorkbookMgr::updateIndexRecord(ByteBuffer record, std::uint64_t offset) {
    TypedUnarchiver in = indexStream(record);
    in.decodeString();
    in.decodeUShort();
    // The whole 64-bit offset, low word first, each word in this host's
    // order: for a file under 4 GB the high word is the zero word it always
    // was.
    const auto low = static_cast<std::uint32_t>(offset);
    const auto high = static_cast<std::uint32_t>(offset >> 32);
    std::uint8_t* tail = record.data() + record.size() - kIndexTail;
    std::memcpy(tail, &low, 4);
    std::memcpy(tail + 4, &high, 4);
    return record;
}

std::uint64_t WorkbookMgr::_readIndexRecord(const ByteBuffer& body, const std::string& sheetName) {
    TypedUnarchiver in = indexStream(body);
    const std::string name = in.decodeString();
    in.decodeUShort();
    if (name != sheetName) return 0;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    const std::uint8_t* tail = body.data() + body.size() - kIndexTail;
    std::memcpy(&low, tail, 4);
    std::memcpy(&high, tail + 4, 4);
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

ByteBuffer WorkbookMgr::_writeWorkbookRecord() const {
    TypedArchiver out;
    out.encodeChar(document_->password ? 1 : 0);
    if (document_->password) out.encodeString(*document_->password);
    out.encodeString(document_->pathName);
    out.encodeInt(sheetIndex());
    out.encodeInt(theMode_);
    out.encodeChar(hasTop_ ? 1 : 0);
    out.encodeChar(isTemplate_ ? 1 : 0);
    return out.takeData();
}

void WorkbookMgr::_readWorkbookRecord(const ByteBuffer& body, char* protect) {
    TypedUnarchiver in(body);
    const std::int8_t hasPassword = in.decodeChar();
    if (hasPassword != 0 && hasPassword != 1) damaged("workbook", "a has-password flag of " + std::to_string(hasPassword));
    std::optional<std::string> password;
    if (hasPassword) password = in.decodeString();
    std::string path = in.decodeString();
    const std::int32_t index = in.decodeInt();
    const std::int32_t mode = in.decodeInt();
    const bool top = in.decodeChar() != 0;
    const bool isTemplate = in.decodeChar() != 0;

    document_->password = std::move(password);
    if (protect) *protect = static_cast<char>(hasPassword);
    document_->workbookName = lastComponent(path);
    document_->pathName = std::move(path);
    // Kept only until the sheets are in; the loader clamps it to the list.
    loadedSheetIndex_ = index;
    theMode_ = mode;
    hasTop_ = top;
    isTemplate_ = isTemplate;
}

ByteBuffer WorkbookMgr::_writeDisplayFormatTableRecord() const {
    const DisplayFormatTable& table = document_->displayFormats;
    TypedArchiver out;
    out.encodeUInt(static_cast<std::uint32_t>(table.count()));
    for (int i = 0; i < table.count(); ++i) {
        const DisplayFormatter* formatter = table.formatterAtIndex(i);
        TypedArchiver entry;
        entry.encodeChar(formatter && !formatter->isDateFormatter() ? 1 : 0);
        entry.encodeString(table.nameAtIndex(i));
        entry.encodeString(table.patternAtIndex(i));
        out.encodeTaggedPart(kDisplayFormatEntryKind, entry.takeData());
    }
    return out.takeData();
}

void WorkbookMgr::_readDisplayFormatTableRecord(const ByteBuffer& body) {
    TypedUnarchiver in(body);
    const std::uint32_t count = in.decodeUInt();
    // Each entry takes bytes of its own: a larger count is damage, found
    // before anything is made for it.
    if (count > body.size()) damaged("display-format table", std::to_string(count) + " entries in " +
                                                               std::to_string(body.size()) + " bytes");
    DisplayFormatTable table;
    for (std::uint32_t i = 0; i < count; ++i) {
        TypedUnarchiver entry(in.decodeTaggedPart(kDisplayFormatEntryKind));
        const std::int8_t isNumber = entry.decodeChar();
        std::string name = entry.decodeString();
        std::string pattern = entry.decodeString();
        table.append(pattern, name, isNumber != 0);
    }
    if (!in.atEnd()) damaged("display-format table", "more entries than its count of " + std::to_string(count));
    document_->displayFormats = std::move(table);
}

ByteBuffer WorkbookMgr::_writeAncilliaryDisplayFormatData() const {
    DisplayFormatTable& table = document_->displayFormats;
    TypedArchiver out;
    for (int i = 0; i < table.count(); ++i) {
        const VornNumberFormatter* number = table.numberFormatterAt(i);
        if (!number) continue;
        out.encodeInt(i);
        out.encodeChar(number->hasThousandSeparators() ? 1 : 0);
        if (number->hasThousandSeparators()) out.encodeString(number->thousandSeparator());
        out.encodeString(number->decimalSeparator());
    }
    return out.takeData();
}

void WorkbookMgr::_readAncilliaryDisplayFormatData(const ByteBuffer& body) {
    TypedUnarchiver in(body);
    DisplayFormatTable& table = document_->displayFormats;
    while (!in.atEnd()) {
        const std::int32_t index = in.decodeInt();
        VornNumberFormatter* number = table.numberFormatterAt(index);
        // An index outside the table or naming a date format would leave the
        // rest of the body unreadable: the record is damaged.
        if (!number) damaged("number separators", "no number format at " + std::to_string(index));
        const bool grouping = in.decodeChar() != 0;
        std::optional<std::string> thousands;
        if (grouping) thousands = in.decodeString();
        const std::string decimal = in.decodeString();
        number->setHasThousandSeparators(grouping);
        if (thousands) number->setThousandSeparator(*thousands);
        number->setDecimalSeparator(decimal);
    }
}

}  // namespace vorn
