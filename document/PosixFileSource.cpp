#include "document/PosixFileSource.h"

#include "document/FileIOError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

std::unique_ptr<PosixFileSource> PosixFileSource::open(const std::string& path, int* errorOut) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errorOut) *errorOut = errno;
        return nullptr;
    }
    struct stat info {};
    int fault = 0;
    if (::fstat(fd, &info) != 0)
        fault = errno;
    else if (S_ISDIR(info.st_mode))
        fault = EISDIR;
    else if (!S_ISREG(info.st_mode))
        fault = EINVAL;
    if (fault) {
        if (errorOut) *errorOut = fault;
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
