#pragma once
// Where a record archive is read from: a fixed number of bytes that can be
// read at any offset. The size is known before anything is read, so every
// length found in the bytes can be checked against it first.

#include "platform/foundation/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorn {

// Bytes lent by a source: good, and unchanged, while keep is held, on
// whichever thread holds it.
struct LentBytes {
    ByteView bytes;
    std::shared_ptr<const void> keep;
};

class FileSource {
public:
    virtual ~FileSource();

    virtual std::uint64_t size() const = 0;
    // Fills out with exactly size bytes from offset, or raises FileIOError;
    // never reads past size().
    virtual void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
    // The same bytes lent instead of copied out, so that a reader that
    // hands them to other threads need not copy them first. This one reads
    // them into a block of their own.
    virtual LentBytes lend(std::uint64_t offset, std::size_t size);
    // The same as read, but safe beside read, lend and other calls of its
    // own on other threads, so that a file can be read in pieces side by
    // side.
    virtual void readAside(std::uint64_t offset, std::uint8_t* out, std::size_t size) const = 0;
};

}  // namespace vorn
