#include "document/PosixFileSource.h"

#include "platform/foundation/FileIOError.h"
#include "platform/foundation/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kWindowBytes = 4u << 20;
// How far a window read ahead reaches back into the one before it: a
// record that crosses that one's end is read whole from the next, unless it
// is longer than this.
constexpr std::size_t kReadAheadOverlap = 256u << 10;

}  // namespace

std::unique_ptr<PosixFileSource> PosixFileSource::open(const std::string& path, std::string* whyNot) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, size, whyNot);
    if (fd < 0) return nullptr;
    return std::unique_ptr<PosixFileSource>(new PosixFileSource(fd, size, path));
}

PosixFileSource::PosixFileSource(int fd, std::uint64_t size, std::string path)
    : fd_(fd), size_(size), path_(std::move(path)) {}

PosixFileSource::~PosixFileSource() {
    forgetReadAhead();  // it reads through the descriptor
    ::close(fd_);
}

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
        moveWindow(offset, size);
    }
    std::memcpy(out, window_->data() + (offset - windowAt_), size);
}

LentBytes PosixFileSource::lend(std::uint64_t offset, std::size_t size) {
    requireInside(offset, size);
    if (size >= kWindowBytes) return FileSource::lend(offset, size);
    if (!inWindow(offset, size)) moveWindow(offset, size);
    return {ByteView(window_->data() + (offset - windowAt_), size), window_};
}

void PosixFileSource::readAside(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    requireInside(offset, size);
    if (size) readFile(offset, out, size);
}

std::shared_ptr<ByteBuffer> PosixFileSource::unheldWindow() {
    // A window held by this list alone is neither current, nor read
    // ahead, nor lent; borrowers only ever let go, so a count seen that low
    // stays that low.
    for (const auto& window : windows_)
        if (window.use_count() == 1) return window;
    windows_.push_back(std::make_shared<ByteBuffer>());
    return windows_.back();
}

void PosixFileSource::forgetReadAhead() noexcept {
    if (ahead_) WorkerPool::shared().wait(ahead_->job);
    ahead_.reset();
    for (const auto& late : late_) WorkerPool::shared().wait(late->job);
    late_.clear();
}

void PosixFileSource::moveWindow(std::uint64_t offset, std::size_t size) {
    WorkerPool& pool = WorkerPool::shared();
    std::erase_if(late_, [&](const std::unique_ptr<ReadAhead>& late) { return pool.done(late->job); });
    if (ahead_) {
        std::unique_ptr<ReadAhead> ahead = std::move(ahead_);
        // A read ahead still under way (its worker kept from a processor)
        // is not waited for: the window is read here, and the late one
        // kept until its job is out of it.
        if (!pool.done(ahead->job)) {
            late_.push_back(std::move(ahead));
        } else if (!ahead->failed && offset >= ahead->at && offset + size <= ahead->at + ahead->window->size()) {
            window_ = std::move(ahead->window);
            windowAt_ = ahead->at;
            readAheadAfterWindow();
            return;
        }
    }
    window_.reset();
    std::shared_ptr<ByteBuffer> free = unheldWindow();
    free->resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, size_ - offset)));
    readFile(offset, free->data(), free->size());
    window_ = std::move(free);
    windowAt_ = offset;
    readAheadAfterWindow();
}

void PosixFileSource::readAheadAfterWindow() {
    const std::uint64_t end = windowAt_ + window_->size();
    if (end >= size_ || window_->size() <= kReadAheadOverlap) return;
    auto ahead = std::make_unique<ReadAhead>();
    ahead->at = end - kReadAheadOverlap;
    ahead->window = unheldWindow();
    ahead->window->resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, size_ - ahead->at)));
    ReadAhead* job = ahead.get();
    // Not when the pool is busy this moment: the next window is then read
    // where it is needed.
    ahead->job = WorkerPool::shared().tryStart(1, [this, job](std::size_t) {
        try {
            readFile(job->at, job->window->data(), job->window->size());
        } catch (...) {
            job->failed = true;
        }
    });
    if (ahead->job) ahead_ = std::move(ahead);
}

void PosixFileSource::readFile(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    readFileAt(fd_, offset, out, size, "cannot read " + path_, path_ + " became shorter while it was read");
}

}  // namespace vorn
