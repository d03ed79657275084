#pragma once
// A sheet as its records write it, between the sheet's start and end
// records, and a sheet read back from those bytes.

#include "document/SheetRecords.h"
#include "document/VornArchiver.h"
#include "engine/Sheet.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <memory>

namespace vorn {

inline ByteBuffer saveSheet(Sheet& sheet) {
    VornArchiver archive;
    archive.openMemoryForWriting();
    archive.writeARecord({}, kSheetStartRecord);
    SheetRecords::save(sheet, archive);
    archive.writeARecord({}, kSheetEndRecord);
    archive.finishWriteAndClose();
    return archive.getMemoryData();
}

// Null when the bytes after the head do not start a sheet.
inline std::unique_ptr<Sheet> loadSheet(const ByteBuffer& bytes) {
    VornArchiver archive;
    archive.openMemoryForReading(bytes);
    std::uint32_t type = 0;
    archive.readARecord(type);  // the head
    archive.readARecord(type);
    if (type != kSheetStartRecord) return nullptr;
    return SheetRecords::initAndLoad(archive, nullptr);
}

}  // namespace vorn
