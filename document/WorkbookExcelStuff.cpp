/*
 * Reads the sheet names, palette and shared strings out of an Excel workbook's record stream and
 * words the message that reports them. The overload taking a path opens the archiver and hands it
 * to the other one, which walks the records, tracks how deeply their parts are nested and passes
 * the bodies it needs to the readers in WorkbookExcelStuff. A string table is first gathered with
 * its continuation records, so that StringTableReader can walk them as one run. The code page is
 * carried from its own record to the sheet names after it. Damage raises ExcelError, so a partly
 * filled summary is not returned.
 */
#include "document/WorkbookExcelStuff.h"

#include "engine/TbColor.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vorn {

namespace {

constexpr std::uint16_t kBOF = 0x0809;
constexpr std::uint16_t kEOF = 0x000A;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kPalette = 0x0092;
constexpr std::uint16_t kSST = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;

// The characters that the Windows Latin-1 code page puts at 0x80 to 0x9F;
// 0 where it has none (the byte then stands for itself).
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Low byte first, put together from single bytes so that neither the machine's byte order nor the
// alignment of p matters: 09 08 gives 0x0809. The length is not checked here; callers first make
// sure of two bytes.
std::uint16_t word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The text says only what is wrong; the handlers in initAndLoadExcel put the record's name and
// offset, and then the path, in front of it.
[[noreturn]] void damaged(const std::string& what) { throw ExcelError(what); }

char32_t eightBitCharacter(std::uint8_t byte, std::uint16_t codePage) {
    // With code page 1252 the byte 0x80 becomes U+20AC, while 0x81, whose table entry is 0, stays
    // U+0081. With another code page, or none read yet, the table is not used.
    if (codePage == 1252 && byte >= 0x80 && byte <= 0x9F && kWindows1252High[byte - 0x80])
        return kWindows1252High[byte - 0x80];
    return byte;  // Latin-1, where the byte is the code point
}

void appendUtf16(std::string& out, const std::vector<char16_t>& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            // The extra step of i then passes over the second half.
            utf8Append(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            utf8Append(out, unit);  // a lone surrogate becomes U+FFFD
        }
    }
}

// The data of an SST record and its CONTINUE records as one run of bytes,
// except that characters continued into the next record start again with a
// flags byte of their own (their width may change there).
class StringTableReader {
public:
    // Keeps a reference, so the segments must outlive the reader, and there must be at least one,
    // since the current one is looked at without a test. left_ counts the unread bytes of all
    // segments together.
    explicit StringTableReader(const std::vector<ByteView>& segments) : segments_(segments) {
        for (const ByteView& segment : segments) left_ += segment.size();
    }

    std::size_t left() const { return left_; }
    std::uint8_t byte() {
        skipEndedSegments();
        // After the skip, a left_ above 0 means that the current segment has an unread byte, so
        // this one test also guards the index below.
        if (left_ == 0) damaged("the table ends inside a string");
        --left_;
        return segments_[segment_][pos_++];
    }
    std::uint16_t u16() {
        // The low byte needs a statement of its own: two calls of byte() in one expression could
        // run in either order and swap the halves.
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    void skip(std::uint64_t count) {
        if (count > left_) damaged("the table ends inside a string's formatting");
        // Byte by byte, because the formatting may run on into the next segment; unlike
        // characters, it has no new flags byte there.
        for (; count > 0; --count) byte();
    }
    void characters(std::size_t count, bool wide, std::string& out) {
        // A character takes at least one byte, so an impossible count is refused before any units
        // are collected.
        if (count > left_) damaged("a string of " + std::to_string(count) + " characters in " +
                                   std::to_string(left_) + " bytes");
        units_.clear();
        bool ascii = true;
        while (count > 0) {
            if (pos_ == segments_[segment_].size()) {
                // Continued in the next record: its first byte says how wide
                // the rest of the characters are.
                skipEndedSegments();
                wide = (byte() & 0x01) != 0;
            }
            // As many as this record holds, at once.
            const ByteView here = segments_[segment_];
            const std::size_t width = wide ? 2 : 1;
            // Whole characters of this segment only. With 10 wide characters wanted and 8 bytes
            // left here, 4 are taken; if the next record's flags byte is 0, the other 6 take one
            // byte each. With 7 bytes left, 3 are taken and the odd byte makes the next take 0,
            // which is damage.
            const std::size_t take = std::min(count, (here.size() - pos_) / width);
            if (take == 0) damaged("a character is split between two records");
            const std::uint8_t* p = here.data() + pos_;
            for (std::size_t i = 0; i < take; ++i) {
                const char16_t unit = wide ? static_cast<char16_t>(word(p + 2 * i)) : static_cast<char16_t>(p[i]);
                ascii = ascii && unit < 0x80;
                units_.push_back(unit);
            }
            pos_ += take * width;
            left_ -= take * width;
            count -= take;
        }
        // Units below 0x80 are the same single bytes in UTF-8, so such a string is copied without
        // converting each character.
        if (ascii)
            out.append(units_.begin(), units_.end());
        else
            appendUtf16(out, units_);
    }

private:
    void skipEndedSegments() {
        // A loop, since a segment may be empty. It stops at the last segment even when that is
        // used up, which keeps segment_ a valid index.
        while (segment_ + 1 < segments_.size() && pos_ == segments_[segment_].size()) {
            ++segment_;
            pos_ = 0;
        }
    }

    const std::vector<ByteView>& segments_;
    std::vector<char16_t> units_;  // one string's, reused
    std::size_t segment_ = 0;
    std::size_t pos_ = 0;
    std::size_t left_ = 0;
};

// The published layout of one string: character count, flags, the counts of
// formatting runs and of the extension block when the flags say so, the
// characters, then the runs and the block, which are skipped.
std::string _readExcelUnicodeString(StringTableReader& in) {
    const std::uint16_t count = in.u16();
    const std::uint8_t flags = in.byte();
    // Both counts stand before the characters, this one first, and take up space only when their
    // flag is set: flags of 0x0D mean wide characters, runs and an extension.
    const std::uint16_t runs = (flags & 0x08) ? in.u16() : 0;
    const std::uint32_t extension = (flags & 0x04) ? in.u32() : 0;
    std::string text;
    in.characters(count, (flags & 0x01) != 0, text);
    // A run takes 4 bytes. The sum is made in 64 bits: one run and an extension of 0xFFFFFFFF
    // would wrap to 3 in 32 bits and pass the check in skip.
    in.skip(4ull * runs + extension);
    return text;
}

const char* recordName(std::uint16_t id) {
    switch (id) {
    case kBOF: return "BOF";
    case kCodePage: return "CODEPAGE";
    case kBoundSheet: return "BOUNDSHEET";
    case kPalette: return "PALETTE";
    case kSST: return "SST";
    default: return "record";
    }
}

}  // namespace

namespace WorkbookExcelStuff {

int _setReadMode(ByteView bof) {
    if (bof.size() < 4) damaged("it holds " + std::to_string(bof.size()) + " bytes, too few for its type");
    const std::uint16_t type = word(bof.data() + 2);
    // Bits are tested, not whole values: 0x0005 gives 2, 0x0010 gives 1 and 0x0020 gives 0. The
    // loader ignores the result and gets only the length check and the log line from this call.
    if (type & 0x0005) {
        vornLog("Book Mode");
        return 2;
    }
    if (type & 0x0010) {
        vornLog("Sheet Mode");
        return 1;
    }
    return 0;
}

void _readPalette(ByteView data, std::vector<std::uint32_t>& into) {
    if (data.size() < 2) damaged("it has no room for its count");
    const auto count = static_cast<std::int16_t>(word(data.data()));
    // The sign is tested before the cast, which would turn a negative count into a huge size. At
    // four bytes a colour, 56 colours need 2 + 224 = 226 bytes. Clearing comes after this check,
    // so a refused record leaves the earlier colours in place.
    if (count < 0 || static_cast<std::size_t>(count) * 4 > data.size() - 2)
        damaged("a count of " + std::to_string(count) + " colours in " + std::to_string(data.size()) + " bytes");
    into.clear();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = data.data() + 2 + 4 * i;
        into.push_back(TbColorFromRGB(static_cast<int>(entry[0]), static_cast<int>(entry[1]),
                                      static_cast<int>(entry[2]), static_cast<int>(entry[3])));
    }
}

void _readStringTable(const std::vector<ByteView>& segments, std::vector<std::string>& into) {
    StringTableReader in(segments);
    in.u32();  // uses of the strings in the cells: nothing here counts them
    const std::uint32_t unique = in.u32();
    // Each string takes at least its count and flags.
    if (unique > in.left() / 3)
        damaged("a count of " + std::to_string(unique) + " strings in " + std::to_string(in.left()) + " bytes");
    // Strings are added behind those already in into. The check above keeps the reservation in
    // proportion to the data: 300 bytes left allow at most 100 strings.
    into.reserve(into.size() + unique);
    for (std::uint32_t i = 0; i < unique; ++i) into.push_back(_readExcelUnicodeString(in));
    // One line for the table, not one a string: a large workbook holds
    // hundreds of thousands of them.
    vornLog("Read: %u shared strings", static_cast<unsigned>(unique));
}

std::string _readBoundSheetRecord(ByteView data, std::uint32_t fileType, std::uint16_t codePage) {
    // The substream's position, its visibility and its kind come first.
    constexpr std::size_t kNameAt = 6;
    // Type 97 has a flags byte between the count and the name, so its text starts at byte 8
    // instead of 7 and may be wide; the other types hold one byte a character in the workbook's
    // code page.
    const bool biff8 = fileType == 97;
    if (data.size() < kNameAt + (biff8 ? 2 : 1)) damaged("it has no room for a sheet name");
    const std::size_t count = data[kNameAt];
    std::string name;
    if (biff8) {
        const bool wide = (data[kNameAt + 1] & 0x01) != 0;
        const std::size_t bytes = count * (wide ? 2 : 1);
        if (bytes > data.size() - kNameAt - 2)
            damaged("a name of " + std::to_string(count) + " characters in " + std::to_string(data.size()) + " bytes");
        std::vector<char16_t> units;
        const std::uint8_t* p = data.data() + kNameAt + 2;
        for (std::size_t i = 0; i < count; ++i)
            units.push_back(wide ? static_cast<char16_t>(word(p + 2 * i)) : static_cast<char16_t>(p[i]));
        appendUtf16(name, units);
    } else {
        if (count > data.size() - kNameAt - 1)
            damaged("a name of " + std::to_string(count) + " characters in " + std::to_string(data.size()) + " bytes");
        for (std::size_t i = 0; i < count; ++i) utf8Append(name, eightBitCharacter(data[kNameAt + 1 + i], codePage));
    }
    return name;
}

}  // namespace WorkbookExcelStuff

ExcelWorkbookSummary initAndLoadExcel(const std::string& path) {
    ExcelArchiver archiver;
    try {
        if (archiver.openExcelFile(path)) return initAndLoadExcel(archiver);
    } catch (const ExcelPasswordProtected&) {
        // Passed on as it is, without the path, so that a caller can tell a protected workbook
        // from a damaged one.
        throw;
    } catch (const ExcelError& error) {
        throw ExcelError(path + " cannot be read: " + error.what());
    }
    // Reached only when the archiver could not open the file; being outside the try, the message
    // does not get the prefix above.
    throw ExcelError("Unable to Open " + path);
}

ExcelWorkbookSummary initAndLoadExcel(ExcelArchiver& archiver) {
    using namespace WorkbookExcelStuff;
    ExcelWorkbookSummary summary;
    summary.fileType = archiver.excelFileType();
    if (summary.fileType == 0) damaged("it holds no Excel workbook: no BOF record at offset 0, 512 or 1024");
    // The number of parts begun and not yet ended: a chart inside a sheet takes it from 1 to 2 and
    // back.
    int depth = 0;
    std::uint16_t codePage = 0;
    std::uint16_t id = 0;
    ByteView data;
    for (;;) {
        // Taken before the read moves on, so that an error names the record's own start.
        const std::size_t at = archiver.offset();
        if (!archiver.readExcelRecord(id, data)) break;
        // Between substreams only a BOF may follow; anything else is past the
        // workbook's end.
        if (depth == 0 && (id & 0xFF) != 0x09) return summary;
        try {
            switch (id) {
            case kBOF:
                ++depth;
                _setReadMode(data);
                break;
            case kEOF:
                --depth;
                break;
            case kFilePass:
                throw ExcelPasswordProtected();
            case kCodePage:
                if (data.size() < 2) damaged("it has no room for its code page");
                // Must be known before the sheet names, which are decoded as soon as their records
                // are met.
                codePage = word(data.data());
                break;
            case kPalette:
                _readPalette(data, summary.palette);
                break;
            case kSST: {
                std::vector<ByteView> segments{data};
                ByteView more;
                // Peeking first leaves a record of another kind for the main loop. The read
                // overwrites id, which is why the handler below reports a continuation as the SST.
                while (archiver.peekRecordId() == kContinue && archiver.readExcelRecord(id, more))
                    segments.push_back(more);
                _readStringTable(segments, summary.sharedStrings);
                break;
            }
            case kBoundSheet:
                summary.sheetNames.push_back(_readBoundSheetRecord(data, summary.fileType, codePage));
                break;
            default:
                break;
            }
        } catch (const ExcelPasswordProtected&) {
            throw;
        } catch (const ExcelError& error) {
            char where[64];
            std::snprintf(where, sizeof where, " record at offset %zu: ", at);
            throw ExcelError(std::string("the ") + recordName(id == kContinue ? kSST : id) + where + error.what());
        }
    }
    // Running out of records is a proper end only when every part begun has been closed.
    if (depth > 0) damaged("the workbook stream ends before the end record of its last part");
    return summary;
}

std::string excelConversionMessage(const std::string& path, const ExcelWorkbookSummary& summary) {
    std::string message = path + " is an Excel workbook, version " + std::to_string(summary.fileType) + ", with ";
    const std::size_t sheets = summary.sheetNames.size();
    if (sheets == 0) {
        message += "no sheet names";
    } else {
        message += sheets == 1 ? "the sheet " : "the sheets ";
        // The last of several names follows "and", the middle ones a comma: "A", "B" and "C".
        for (std::size_t i = 0; i < sheets; ++i)
            message += (i == 0 ? "" : i + 1 == sheets ? " and " : ", ") + ("\"" + summary.sheetNames[i] + "\"");
    }
    const std::size_t strings = summary.sharedStrings.size();
    message += " and " + std::to_string(strings) + (strings == 1 ? " unique shared string. " : " unique shared strings. ");
    message += "No cells are imported: nothing is opened.";
    return message;
}

}  // namespace vorn
