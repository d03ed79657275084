#pragma once
// Opening and reading a file that comes from outside (a document, the
// settings, a tool bar folder's files) so that no path can hang or harm the
// program: only a regular file is opened. Its kind is looked at before it
// is opened, since opening a FIFO waits for a writer and opening a device
// may act on it; it is opened without blocking, in case the path was
// swapped for a FIFO in between, and the kind is checked again on what was
// opened.

#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// A descriptor open for reading, or -1. size is the file's size when it
// was opened. whyNot, when given, says why a path that names something is
// not read ("it is a folder", "it is not a regular file"); it is left
// empty when there is nothing readable at the path.
int openRegularFile(const std::string& path, std::uint64_t& size, std::string* whyNot = nullptr);

// Fills out with exactly size bytes of the open file fd from offset. Raises
// FileIOError "<failure>: <reason>" when a read fails, or "<ended>" when the
// file ends first.
void readFileAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size, const std::string& failure,
                const std::string& ended);

// The whole file when it is a regular file of at most maxBytes; none
// otherwise (whyNot as above, or "it is larger than N bytes", or the
// reason a read failed).
std::optional<ByteBuffer> readRegularFile(const std::string& path, std::uint64_t maxBytes,
                                          std::string* whyNot = nullptr);

}  // namespace vorn
