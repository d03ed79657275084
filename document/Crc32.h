#pragma once
// The CRC-32 of zlib, PNG and Ethernet (reflected polynomial 0xEDB88320,
// starting from and finished with all bits set), built up over any number
// of pieces: the check a document file carries in its last record.

#include <cstddef>
#include <cstdint>

namespace vorn {

class Crc32 {
public:
    void add(const std::uint8_t* bytes, std::size_t size);
    std::uint32_t value() const { return ~state_; }

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace vorn
