#pragma once
// Where a file's bytes are written (a record archive, settings, a tool bar
// set): bytes written at any offset (index records are patched after the
// records behind them), read back, and made final by finish. Whatever is
// written is provisional until finish returns; a sink destroyed without
// finish leaves nothing changed on disk that anyone else could see.

#include <cstddef>
#include <cstdint>

namespace vorn {

class FileSink {
public:
    virtual ~FileSink();

    // Each raises FileIOError on failure.
    virtual void write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) = 0;
    virtual void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
    virtual void finish() = 0;
};

}  // namespace vorn
