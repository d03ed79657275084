/*
 * Opens regular files for reading and reads them, either whole or piece by piece. openRegularFile
 * yields a descriptor that the caller must close; readFileAt fills a buffer from such a descriptor
 * and throws on failure, while readRegularFile opens, reads and closes in one call and answers
 * with none instead of throwing FileIOError. Both readers loop, because one system call may return
 * fewer bytes than asked for.
 */
#include "platform/foundation/RegularFile.h"

#include "platform/foundation/FileIOError.h"

#include <cerrno>
#include <cstring>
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

int openRegularFile(const std::string& path, std::uint64_t& size, std::string* whyNot) {
    struct stat info {};
    // A failed stat is not an error yet: the open below fails as well, or the check on the
    // descriptor decides.
    if (::stat(path.c_str(), &info) == 0) {
        if (std::string kind = notARegularFile(info.st_mode); !kind.empty()) {
            if (whyNot) *whyNot = std::move(kind);
            return -1;
        }
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return -1;
    }
    if (std::string kind = notARegularFile(info.st_mode); !kind.empty()) {
        if (whyNot) *whyNot = std::move(kind);
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

void readFileAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size, const std::string& failure,
                const std::string& ended) {
    while (size > 0) {
        // pread takes its own offset and leaves the descriptor's position alone, so pieces can be
        // read in any order.
        const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            throwFileIOErrorFromErrno(failure, errno);
        }
        if (got == 0) throw FileIOError(ended);
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
}

std::optional<ByteBuffer> readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string* whyNot) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, size, whyNot);
    if (fd < 0) return std::nullopt;
    std::optional<ByteBuffer> bytes;
    // Checked before the buffer is made, so maxBytes also bounds the memory taken.
    if (size > maxBytes) {
        if (whyNot) *whyNot = "it is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        bytes.emplace(static_cast<std::size_t>(size));
        std::size_t done = 0;
        // An empty file skips the loop and gives an empty buffer, not none. Bytes appended after
        // the open are not read.
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (whyNot) *whyNot = got < 0 ? std::strerror(errno) : "it became shorter while it was read";
                bytes.reset();
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace vorn
