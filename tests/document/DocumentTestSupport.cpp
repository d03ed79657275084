/*
 * Turns text into bytes and copies a four-byte word out of a buffer in host byte order.
 */
#include "DocumentTestSupport.h"

#include <cstring>

namespace vorn {

ByteBuffer bytesOf(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

std::uint32_t hostWord(const ByteBuffer& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

}  // namespace vorn
