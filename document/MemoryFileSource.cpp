/*
 * Copies pieces out of a buffer held in memory, after checking that they lie inside it.
 */
#include "document/MemoryFileSource.h"

#include "platform/foundation/FileIOError.h"

#include <cstring>
#include <string>

namespace vorn {

void MemoryFileSource::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) { readAside(offset, out, size); }

void MemoryFileSource::readAside(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    // Subtracting only after offset is known to be inside keeps the test right for huge offsets
    // and sizes.
    if (offset > bytes_.size() || size > bytes_.size() - offset)
        throw FileIOError("read of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                          " past the end of the file (" + std::to_string(bytes_.size()) + " bytes)");
    if (size) std::memcpy(out, bytes_.data() + offset, size);
}

}  // namespace vorn
