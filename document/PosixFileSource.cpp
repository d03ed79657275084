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

void PosixFileSource::requireInside(std::uint64_t offset, std::size_t size) const {
    if (offset > size_ || size > size_ - offset)
        throw FileIOError("read of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                          " past the end of " + path_ + " (" + std::to_string(size_) + " bytes)");
}

void PosixFileSource::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    requireInside(offset, size);
    if (size == 0) return;
    if (!inWindow(offset, size)) {
        // A read as large as the window goes straight to the caller.
        if (size >= kWindowBytes) {
            readFile(offset, out, size);
            return;
        }
        moveWindow(offset);
    }
    std::memcpy(out, window_->data() + (offset - windowAt_), size);
}

LentBytes PosixFileSource::lend(std::uint64_t offset, std::size_t size) {
    requireInside(offset, size);
    if (size >= kWindowBytes) return FileSource::lend(offset, size);
    if (!inWindow(offset, size)) moveWindow(offset);
    return {ByteView(window_->data() + (offset - windowAt_), size), window_};
}

void PosixFileSource::readAside(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    requireInside(offset, size);
    if (size) readFile(offset, out, size);
}

void PosixFileSource::moveWindow(std::uint64_t offset) {
    // Only this list and the current window's handle may hold a window
    // that is written again; borrowers only ever let go, so a count seen
    // that low stays that low.
    std::shared_ptr<ByteBuffer> free;
    for (const auto& window : windows_) {
        const long holders = window.use_count() - (window == window_ ? 1 : 0);
        if (holders == 1) {
            free = window;
            break;
        }
    }
    if (!free) {
        free = std::make_shared<ByteBuffer>();
        windows_.push_back(free);
    }
    window_.reset();
    free->resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, size_ - offset)));
    readFile(offset, free->data(), free->size());
    window_ = std::move(free);
    windowAt_ = offset;
}

void PosixFileSource::readFile(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    readFileAt(fd_, offset, out, size, "cannot read " + path_, path_ + " became shorter while it was read");
}

}  // namespace vorn
