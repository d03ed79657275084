/*
 * Writes and reads archive bytes at given offsets in the caller's buffer, which grows as needed.
 */
#include "document/MemoryFileSink.h"

#include "platform/foundation/FileIOError.h"

#include <cstring>
#include <string>

namespace vorn {

void MemoryFileSink::write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) {
    if (bytes_.size() < offset + size) bytes_.resize(offset + size);
    if (size) std::memcpy(bytes_.data() + offset, bytes, size);
}

void MemoryFileSink::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    // The size is compared with what is left after offset, since offset + size could wrap round
    // and pass.
    if (offset > bytes_.size() || size > bytes_.size() - offset)
        throw FileIOError("read of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                          " past the end of what was written");
    if (size) std::memcpy(out, bytes_.data() + offset, size);
}

}  // namespace vorn
