#include "document/PosixFileSource.h"

#include "document/FileIOError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// Empty for a regular file, else what the path names instead.
std::string notARegularFile(mode_t mode) {
    if (S_ISREG(mode)) return {};
    return S_ISDIR(mode) ? "it is a folder" : "it is not a regular file";
}

}  // namespace

std::unique_ptr<PosixFileSource> PosixFileSource::open(const std::string& path, std::string* whyNot) {
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may do something to it.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (std::string kind = notARegularFile(info.st_mode); !kind.empty()) {
            if (whyNot) *whyNot = std::move(kind);
            return nullptr;
        }
    }
    // Without blocking, in case the path was swapped for a FIFO in between;
    // the kind is checked again on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (std::string kind = notARegularFile(info.st_mode); !kind.empty()) {
        if (whyNot) *whyNot = std::move(kind);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<PosixFileSource>(
        new PosixFileSource(fd, static_cast<std::uint64_t>(info.st_size), path));
}

PosixFileSource::PosixFileSource(int fd, std::uint64_t size, std::string path)
    : fd_(fd), size_(size), path_(std::move(path)) {}

PosixFileSource::~PosixFileSource() { ::close(fd_); }

void PosixFileSource::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    if (offset > size_ || size > size_ - offset)
        throw FileIOError("read of " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                          " past the end of " + path_ + " (" + std::to_string(size_) + " bytes)");
    while (size > 0) {
        const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            throwFileIOErrorFromErrno("cannot read " + path_, errno);
        }
        if (got == 0) throw FileIOError(path_ + " became shorter while it was read");
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
}

}  // namespace vorn
