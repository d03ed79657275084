/*
 * Finds the workbook stream in an Excel file and hands out its records in order. openExcelFile
 * reads the bytes and gives them to openExcelData, which unpacks a compound file or takes the
 * bytes as they are; locate then sets the version and the offset of the first record.
 * readExcelRecord moves that offset forward, while peekRecordId only looks at it.
 */
#include "document/ExcelArchiver.h"

#include "document/CompoundFile.h"
#include "document/ExcelError.h"
#include "platform/foundation/FileIOError.h"
#include "document/PosixFileSource.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vorn {

ExcelError::~ExcelError() = default;
ExcelPasswordProtected::ExcelPasswordProtected() : ExcelError(kExcelPasswordMessage) {}
ExcelPasswordProtected::~ExcelPasswordProtected() = default;

namespace {

constexpr std::size_t kHeader = 4;
// Where a BOF is looked for, and how many bytes a file must hold beyond an
// offset for it to be looked at.
constexpr std::size_t kSearched = 2048;

std::uint16_t word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::uint32_t checkExcelVersion(const std::uint8_t* header, std::size_t available) {
    if (!header || available < kHeader) return 0;
    switch (word(header)) {
    case 0x0009: return 2;
    case 0x0209: return 3;
    case 0x0409: return 4;
    case 0x0809:
        // Two versions share this id, so the word after the header decides and six bytes are
        // needed: 09 08 10 00 00 06 gives 97.
        if (available < kHeader + 2) return 0;
        return word(header + 4) == 0x0600 ? 97 : 5;
    default: return 0;
    }
}

bool ExcelArchiver::openExcelFile(const std::string& path) {
    ByteBuffer file;
    std::unique_ptr<PosixFileSource> source = PosixFileSource::open(path);
    if (!source) return false;
    try {
        file.resize(static_cast<std::size_t>(source->size()));
        if (!file.empty()) source->read(0, file.data(), file.size());
    } catch (const FileIOError&) {
        return false;
    }
    // Called outside the try, so an ExcelError about the contents reaches the caller instead of
    // becoming false.
    openExcelData(std::move(file));
    return true;
}

void ExcelArchiver::openExcelData(ByteBuffer file) {
    streamName_.clear();
    if (hasCompoundFileSignature(file)) {
        try {
            stream_ = readCompoundFileStream(file, {"Workbook", "Book"}, &streamName_);
        } catch (const CompoundFileError& error) {
            throw ExcelError(error.what());
        }
    } else {
        stream_ = std::move(file);
    }
    locate();
}

void ExcelArchiver::locate() {
    const std::size_t read = std::min(stream_.size(), kSearched);
    position_ = 0;
    fileType = checkExcelVersion(stream_.data(), read);
    for (const std::size_t at : {std::size_t{512}, std::size_t{1024}}) {
        // The first offset with a BOF wins. The length test also keeps the pointer and the
        // subtraction below inside the bytes read.
        if (fileType != 0 || read <= at + 10) break;
        if (const std::uint32_t code = checkExcelVersion(stream_.data() + at, read - at)) {
            fileType = code;
            position_ = at;
        }
    }
}

bool ExcelArchiver::readExcelRecord(std::uint16_t& id, ByteView& data) {
    // position_ never passes the stream's size, so this cannot wrap.
    const std::size_t left = stream_.size() - position_;
    if (left == 0) {
        id = 0x000A;
        data = {};
        return false;
    }
    char where[96];
    if (left < kHeader) {
        std::snprintf(where, sizeof where, "the workbook stream ends inside a record header at offset %zu",
                      position_);
        throw ExcelError(where);
    }
    const std::uint8_t* header = stream_.data() + position_;
    id = word(header);
    const std::size_t length = word(header + 2);
    // left is at least kHeader here. A throw leaves position_ at the bad record's header.
    if (length > left - kHeader) {
        std::snprintf(where, sizeof where, "the record 0x%04X at offset %zu states %zu bytes but %zu are left", id,
                      position_, length, left - kHeader);
        throw ExcelError(where);
    }
    data = ByteView(header + kHeader, length);
    position_ += kHeader + length;
    return true;
}

std::uint16_t ExcelArchiver::peekRecordId() const {
    if (stream_.size() - position_ < kHeader) return 0;
    return word(stream_.data() + position_);
}

}  // namespace vorn
