// Arbitrary bytes as a command button's record. Only ArchiveError may come
// out; a record that reads writes bytes that read back to the same record,
// with no type-word bit outside the known ones.

#include "platform/foundation/ArchiveError.h"
#include "workbook/CommandRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CommandRecord record;
    try {
        record = readCommandRecord(ByteBuffer(data, data + size));
    } catch (const ArchiveError&) {
        return 0;
    }
    if (record.type != cleanCommandType(record.type)) std::abort();
    const ByteBuffer written = writeCommandRecord(record);
    if (readCommandRecord(written) != record) std::abort();
    if (writeCommandRecord(readCommandRecord(written)) != written) std::abort();
    return 0;
}
