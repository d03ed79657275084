#include "document/PosixFileSource.h"

#include "platform/foundation/FileIOError.h"
#include "platform/foundation/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kWindowBytes = 4u << 20;

}  // namespace

std::unique_ptr<PosixFileSource> PosixFileSource::open(const std::string& path, std::string* whyNot) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, size, whyNot);
    if (fd < 0) return nullptr;
    return std::unique_ptr<PosixFileSource>(new PosixFileSource(fd, size, path));
}

PosixFileSource::PosixFileSource(int fd, std::uint64_t size, std::string path)
    : fd_(fd), size_(size), path_(std::move(path)) {}

PosixFileSource::~PosixFileSource() { ::close(fd_); }

void PosixFileSource::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    if (offset > size_ || size > size_ - offset)
        throw FileIOError("read of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                          " past the end of " + path_ + " (" + std::to_string(size_) + " bytes)");
    if (size == 0) return;
    if (offset < windowAt_ || offset + size > windowAt_ + window_.size()) {
        // A read as large as the window goes straight to the caller.
        if (size >= kWindowBytes) {
            readFile(offset, out, size);
            return;
        }
        window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, size_ - offset)));
        windowAt_ = offset;
        try {
            readFile(offset, window_.data(), window_.size());
        } catch (...) {
            window_.clear();
            throw;
        }
    }
    std::memcpy(out, window_.data() + (offset - windowAt_), size);
}

void PosixFileSource::readFile(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    readFileAt(fd_, offset, out, size, "cannot read " + path_, path_ + " became shorter while it was read");
}

}  // namespace vorn
