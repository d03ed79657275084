// Arbitrary bytes as a label record read into a table that holds one label.
// Only ArchiveError may come out; a failed read must leave the table as it
// was, and a table that read must write a record that reads back to the
// same bytes.

#include "platform/foundation/ArchiveError.h"
#include "workbook/Label.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Label table;
    table.addLabelNamed("Kept", makeAddress(1, 1), makeAddress(8, 1), 1, 1);
    const ByteBuffer before = table.writeLabelRecord();
    try {
        table.readLabelRecord(ByteBuffer(data, data + size));
    } catch (const ArchiveError&) {
        if (table.writeLabelRecord() != before) std::abort();
        return 0;
    }
    const ByteBuffer written = table.writeLabelRecord();
    Label again;
    again.readLabelRecord(written);
    if (again.writeLabelRecord() != written) std::abort();
    return 0;
}
