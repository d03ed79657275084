#include "platform/foundation/SafeSaveFile.h"

#include "platform/foundation/FileIOError.h"
#include "platform/foundation/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kBufferBytes = 4u << 20;

bool overlaps(std::uint64_t at, std::size_t size, std::uint64_t otherAt, std::size_t otherSize) {
    return at < otherAt + otherSize && otherAt < at + size;
}

}  // namespace

void SafeSaveFile::raiseIfFailed() const {
    if (failure_) std::rethrow_exception(failure_);
}

void SafeSaveFile::fail(std::exception_ptr failure) {
    if (!failure_) failure_ = std::move(failure);
    std::rethrow_exception(failure_);
}

void SafeSaveFile::write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) {
    if (fd_ < 0) throw FileIOError("cannot write " + targetPath_ + ": the file is closed");
    raiseIfFailed();
    if (size == 0) return;
    const std::uint64_t bufferEnd = bufferAt_ + buffer_.size();
    if (!buffer_.empty()) {
        // A patch of bytes still in the buffer.
        if (offset >= bufferAt_ && offset + size <= bufferEnd) {
            std::memcpy(buffer_.data() + (offset - bufferAt_), bytes, size);
            return;
        }
        if (offset == bufferEnd && buffer_.size() + size <= kBufferBytes) {
            buffer_.insert(buffer_.end(), bytes, bytes + size);
            return;
        }
        if (offset + size <= bufferAt_) {
            // A patch of bytes already in the file (an index record): the
            // buffer being filled stays as it is.
            waitForWriter();
            writeHere(offset, bytes, size, false);
            return;
        }
        // The buffer is full, or these bytes overlap it or lie past it: they
        // go after it, which the file receives first.
        handOff();
    }
    if (size >= kBufferBytes) {
        waitForWriter();
        writeHere(offset, bytes, size, true);
        return;
    }
    if (buffer_.capacity() < kBufferBytes) buffer_.reserve(kBufferBytes);
    bufferAt_ = offset;
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void SafeSaveFile::handOff() {
    waitForWriter();
    if (!writer_.joinable() && !noThread_) {
        try {
            writer_ = std::thread([this] { writerLoop(); });
        } catch (const std::system_error&) {
            noThread_ = true;
        }
    }
    if (noThread_) {
        flush();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        sent_.swap(buffer_);
        sendingAt_ = bufferAt_;
        sending_ = true;
    }
    wake_.notify_one();
    buffer_.clear();  // the room of the buffer sent before, if any
}

void SafeSaveFile::waitForWriter() {
    if (writer_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        sentOne_.wait(lock, [this] { return !sending_; });
        if (sendFailure_ && !failure_) failure_ = std::move(sendFailure_);
    }
    raiseIfFailed();
}

void SafeSaveFile::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return sending_ || stopping_; });
        if (!sending_) return;
        lock.unlock();
        std::exception_ptr failure;
        try {
            writeThrough(sendingAt_, sent_.data(), sent_.size());
            startWriteBack(sendingAt_, sent_.size());
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !sendFailure_) sendFailure_ = std::move(failure);
        sending_ = false;
        sentOne_.notify_all();
    }
}

void SafeSaveFile::stopWriter() noexcept {
    if (!writer_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // A buffer on its way is written first: the loop only stops when idle.
    writer_.join();
    stopping_ = false;  // a later buffer, after a finish that failed, starts another
}

void SafeSaveFile::flush() {
    waitForWriter();
    if (buffer_.empty()) return;
    // The buffer is emptied either way, so that nothing is written twice.
    struct Emptied {
        std::vector<std::uint8_t>& buffer;
        ~Emptied() { buffer.clear(); }
    } emptied{buffer_};
    writeHere(bufferAt_, buffer_.data(), buffer_.size(), true);
}

// The bytes written go on their way to the disk at once, while the rest of
// the document is still being made, so that the sync at the end waits only
// for what is left. A hint only: the sync is what makes the file final, and
// it reports what goes wrong.
void SafeSaveFile::startWriteBack(std::uint64_t offset, std::size_t size) {
#if defined(__linux__)
    ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#else
    (void)offset;
    (void)size;
#endif
}

// Runs on the writer thread too.
void SafeSaveFile::writeThrough(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR) continue;
            throwFileIOErrorFromErrno("cannot write " + targetPath_, errno);
        }
        if (put == 0) throw FileIOError("cannot write " + targetPath_ + ": nothing was written");
        bytes += put;
        size -= static_cast<std::size_t>(put);
        offset += static_cast<std::uint64_t>(put);
    }
}

// A failure is kept: the file has a hole from then on, and the save cannot
// be finished.
void SafeSaveFile::writeHere(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size, bool sendOn) {
    try {
        writeThrough(offset, bytes, size);
    } catch (...) {
        fail(std::current_exception());
    }
    if (sendOn) startWriteBack(offset, size);
}

void SafeSaveFile::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    if (fd_ < 0) throw FileIOError("cannot read back " + targetPath_ + ": the file is closed");
    if (!buffer_.empty() && offset >= bufferAt_ && offset + size <= bufferAt_ + buffer_.size()) {
        std::memcpy(out, buffer_.data() + (offset - bufferAt_), size);
        return;
    }
    if (!buffer_.empty() && overlaps(offset, size, bufferAt_, buffer_.size()))
        flush();
    else
        waitForWriter();
    readFileAt(fd_, offset, out, size, "cannot read back " + targetPath_,
               "cannot read back " + targetPath_ + ": past the end of what was written");
}

}  // namespace vorn
