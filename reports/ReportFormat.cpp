/*
 * Holds a report's print ranges, flags, print info and tags, and turns them into a byte record and
 * back. The write and read methods follow the same field order, so a change in one needs the same
 * change in the other. Reading fills a separate object and moves it over this one as the last
 * step, so an error on the way changes nothing here.
 */
#include "reports/ReportFormat.h"

#include "platform/foundation/ArchiveError.h"

namespace vorn {

namespace {

// No count may claim more entries than the bytes left could hold.
void checkCount(std::int32_t count, std::size_t bytesLeft, std::size_t smallestEntry, const char* what) {
    // Dividing avoids the overflow that count times size could cause: 100 bytes at 15 an entry
    // allow 6. The check comes before reserve, so a false count cannot ask for a huge allocation.
    if (count < 0 || static_cast<std::size_t>(count) > bytesLeft / smallestEntry)
        throw ArchiveError(std::string("report format: ") + std::to_string(count) + " " + what);
}

}  // namespace

// The constructor and free() both run this, so a field added to the class needs its starting value
// here too.
void ReportFormat::init() {
    name.clear();
    ranges.clear();
    ranges.reserve(8);
    showGrid = showTitles = printAcross = ignorePage = 1;
    printInfo = PrintInfo::shared();
    tags.clear();
    tags.reserve(8);
}

// The empty answer outside the list lets paginateReport ask for a fixed number of ranges.
std::string ReportFormat::getRange(int index) const {
    if (index < 0 || index >= rangeCount()) return {};
    return ranges[static_cast<std::size_t>(index)].name();
}

int ReportFormat::getSizing(int index) const {
    if (index < 0 || index >= rangeCount()) return 0;
    return ranges[static_cast<std::size_t>(index)].sizing();
}

// The index is checked here and the value in RangeObject, which keeps the old sizing for anything
// outside 0..2.
void ReportFormat::setSizing(int index, int sizing) {
    if (index < 0 || index >= rangeCount()) return;
    ranges[static_cast<std::size_t>(index)].setSizing(sizing);
}

void ReportFormat::setRange(int index, const std::string& text) {
    if (index < 0) return;
    if (index >= rangeCount()) {
        // The new range goes right behind the last one, however large index is: setting 7 in a
        // list of 2 creates range 2, with sizing 0.
        ranges.push_back(RangeObject{text, 0});
        return;
    }
    ranges[static_cast<std::size_t>(index)].setName(text);
}

void ReportFormat::setMargins(float left, float right, float top, float bottom) {
    printInfo.leftMargin = left;
    printInfo.rightMargin = right;
    printInfo.topMargin = top;
    printInfo.bottomMargin = bottom;
}

void ReportFormat::getMargins(float& left, float& right, float& top, float& bottom) const {
    left = printInfo.leftMargin;
    right = printInfo.rightMargin;
    top = printInfo.topMargin;
    bottom = printInfo.bottomMargin;
}

void ReportFormat::updateRanges(const std::string& oldSheetName, const std::string& newSheetName) {
    // The quotes are part of the search, so renaming Q1 leaves a sheet "Q10" and an unquoted Q1 in
    // a cell text alone.
    const std::string from = "\"" + oldSheetName + "\"";
    const std::string to = "\"" + newSheetName + "\"";
    for (RangeObject& range : ranges) range.updateName(from, to);
}

ByteBuffer ReportFormat::writeReportFormatRecord() const {
    TypedArchiver out;
    out.encodeString(name);
    out.encodeInt(rangeCount());
    for (const RangeObject& range : ranges) {
        out.encodeString(range.name());
        out.encodeInt(range.sizing());
    }
    // The three flags are stored as one signed byte each, while ignorePage goes out as a full int
    // at the end of the record.
    out.encodeChar(static_cast<std::int8_t>(showGrid));
    out.encodeChar(static_cast<std::int8_t>(showTitles));
    out.encodeChar(static_cast<std::int8_t>(printAcross));
    printInfo.encodeDictionary(out);
    out.encodeInt(tagCount());
    for (const ReportTag& tag : tags) {
        // The type is written twice, here as the kind word and again by encode as the tag's first
        // field; decode compares the two.
        out.encodeInt(tag.type);
        tag.encode(out);
    }
    out.encodeInt(ignorePage);
    return out.takeData();
}

void ReportFormat::readReportFormatRecord(const ByteBuffer& record) {
    TypedUnarchiver in(record);
    ReportFormat read;
    read.name = in.decodeString();
    const std::int32_t rangeTotal = in.decodeInt();
    // A range takes at least an encoding, an empty data object and a sizing.
    checkCount(rangeTotal, record.size() - in.position(), 15, "print ranges");
    read.ranges.reserve(static_cast<std::size_t>(rangeTotal));
    for (std::int32_t i = 0; i < rangeTotal; ++i) {
        RangeObject range;
        range.setName(in.decodeString());
        // A sizing outside 0..2 raises no error; setSizing ignores it and the range keeps 0.
        range.setSizing(in.decodeInt());
        read.ranges.push_back(std::move(range));
    }
    read.showGrid = in.decodeChar();
    read.showTitles = in.decodeChar();
    read.printAcross = in.decodeChar();
    read.printInfo = PrintInfo::decodeDictionary(in);
    const std::int32_t tagTotal = in.decodeInt();
    // A tag takes at least its kind word, its type, mode and frame.
    checkCount(tagTotal, record.size() - in.position(), 35, "tags");
    read.tags.reserve(static_cast<std::size_t>(tagTotal));
    for (std::int32_t i = 0; i < tagTotal; ++i) {
        const std::int32_t kind = in.decodeInt();
        read.tags.push_back(ReportTag::decode(in, kind));
    }
    read.ignorePage = in.decodeInt();
    // Bytes left over show that the record does not match this layout, so it is refused before
    // anything is taken over.
    if (!in.atEnd()) throw ArchiveError("report format: bytes after its last field");
    *this = std::move(read);
}

}  // namespace vorn
