#pragma once
// The record stream of an Excel workbook file (BIFF, versions 2 to 8): the
// workbook stream is taken from the compound-document container ("Workbook"
// for version 8, "Book" for version 5), or is the whole file when it has no
// container; its version is found from the BOF record at offset 0, 512 or
// 1024. Records are read from it one by one, each a little-endian 16-bit id
// and length, then the data. The stream is read in whole into memory, and
// every record's length is checked against the bytes left before its data is
// handed out.

#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace vorn {

// The BIFF version code of the record header at header (2, 3, 4, 5 or 97;
// 0 when it is no BOF). available is how many bytes header holds.
std::uint32_t checkExcelVersion(const std::uint8_t* header, std::size_t available);

class ExcelArchiver {
public:
    // Reads the file and locates its workbook stream. False when the file
    // cannot be read at all; a damaged container raises ExcelError.
    bool openExcelFile(const std::string& path);
    // The same over a file's bytes.
    void openExcelData(ByteBuffer file);

    // The next record: its id and a view of its data inside the stream
    // (valid while the archiver lives). False at the end of the stream.
    // A header or data cut short by the stream's end raises ExcelError.
    bool readExcelRecord(std::uint16_t& id, ByteView& data);
    // The id of the next record, leaving it unread; 0 at the end.
    std::uint16_t peekRecordId() const;

    std::uint32_t excelFileType() const { return fileType; }
    // Where the next record header starts in the workbook stream.
    std::size_t offset() const { return position_; }
    // The stream's name in the container, empty for a bare stream.
    const std::string& streamName() const { return streamName_; }

private:
    void locate();

    ByteBuffer stream_;
    std::string streamName_;
    std::size_t position_ = 0;
    std::uint32_t fileType = 0;
};

}  // namespace vorn
