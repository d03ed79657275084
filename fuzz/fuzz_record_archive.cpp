// Arbitrary bytes as a document file and as a memory archive, read record by
// record the way a loader does. Only FileIOError (file) and ArchiveError
// (memory) may come out; a crash, a leak, a read past the bytes or a body
// larger than the input is a finding.

#include "platform/foundation/FileIOError.h"
#include "document/MemoryFileSource.h"
#include "document/VornArchiver.h"
#include "platform/foundation/ArchiveError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer bytes(data, data + size);

    try {
        VornArchiver file;
        file.openSourceForReading(std::make_unique<MemoryFileSource>(bytes));
        // Each record takes at least its header, so this many reads end it.
        for (std::size_t i = 0; i <= size / VornArchiver::header_length && !file.atEnd(); ++i) {
            std::uint32_t type = 0;
            const auto body = file.readARecord(type);
            if (body && (body->empty() || body->size() > size)) std::abort();
            // A sheet index ends in the offset of its sheet: follow it, as
            // loading one sheet alone does, then come back.
            if (type == 1 && body && body->size() >= 8) {
                const std::uint64_t back = file.currentOffset();
                file.moveToOffset((*body)[body->size() - 8] | ((*body)[body->size() - 7] << 8));
                try {
                    file.readARecord(type);
                } catch (const FileIOError&) {
                }
                file.moveToOffset(back);
            }
        }
    } catch (const FileIOError&) {
    }

    try {
        VornArchiver memory;
        memory.openMemoryForReading(bytes);
        while (!memory.atEnd()) {
            std::uint32_t type = 0;
            const auto body = memory.readARecord(type);
            if (body && (body->empty() || body->size() > size)) std::abort();
        }
    } catch (const ArchiveError&) {
    }
    return 0;
}
