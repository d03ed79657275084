#pragma once
// Where a record archive is read from: a fixed number of bytes that can be
// read at any offset. The size is known before anything is read, so every
// length found in the bytes can be checked against it first.

#include <cstddef>
#include <cstdint>

namespace vorn {

class FileSource {
public:
    virtual ~FileSource();

    virtual std::uint64_t size() const = 0;
    // Fills out with exactly size bytes from offset, or raises FileIOError;
    // never reads past size().
    virtual void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
};

}  // namespace vorn
