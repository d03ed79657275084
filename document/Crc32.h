#pragma once
// The CRC-32 of zlib, PNG and Ethernet (reflected polynomial 0xEDB88320,
// starting from and finished with all bits set), built up over any number
// of pieces: the check a document file carries in its last record.
//
// Where the processor multiplies without carries, long runs are folded 64
// bytes a step; elsewhere eight tables take eight bytes a step. Both give
// the same value.

#include <cstddef>
#include <cstdint>

namespace vorn {

class Crc32 {
public:
    void add(const std::uint8_t* bytes, std::size_t size);
    std::uint32_t value() const { return ~state_; }

    // The value of the bytes of first followed by those of second, from the
    // two values and second's length alone: a check over pieces that are
    // not all known in order.
    static std::uint32_t combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength);

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace vorn
