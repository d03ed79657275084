#include "document/SafeSaveFile.h"

#include "document/FileIOError.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorn {

namespace {

// A path that is a symbolic link is saved through: the file it names is
// replaced and the link stays a link.
std::string resolvedTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return path;  // a dangling link is replaced itself
    return resolved;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::unique_ptr<SafeSaveFile> SafeSaveFile::create(const std::string& path, bool makeBackup) {
    const std::string target = resolvedTarget(path);
    const std::string folder = folderOf(target);
    if (nameOf(target).empty()) throw FileIOError("cannot save to " + path + ": it names a folder");
    std::string pattern = folder + "/." + nameOf(target) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throwFileIOErrorFromErrno("cannot create a file in " + folder, errno);
    // mkostemp already makes the file 0600; say so explicitly rather than
    // rely on it, since a document may hold private data.
    if (::fchmod(fd, 0600) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.data());
        throwFileIOErrorFromErrno("cannot set the permissions of " + std::string(name.data()), error);
    }
    return std::unique_ptr<SafeSaveFile>(new SafeSaveFile(fd, target, name.data(), makeBackup));
}

SafeSaveFile::SafeSaveFile(int fd, std::string targetPath, std::string tempPath, bool makeBackup)
    : fd_(fd), targetPath_(std::move(targetPath)), tempPath_(std::move(tempPath)), makeBackup_(makeBackup) {}

SafeSaveFile::~SafeSaveFile() { abandon(); }

void SafeSaveFile::abandon() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!finished_) {
        ::unlink(tempPath_.c_str());
        finished_ = true;
    }
}

void SafeSaveFile::write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) {
    if (fd_ < 0) throw FileIOError("cannot write " + targetPath_ + ": the file is closed");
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

void SafeSaveFile::read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    if (fd_ < 0) throw FileIOError("cannot read back " + targetPath_ + ": the file is closed");
    while (size > 0) {
        const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            throwFileIOErrorFromErrno("cannot read back " + targetPath_, errno);
        }
        if (got == 0) throw FileIOError("cannot read back " + targetPath_ + ": past the end of what was written");
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
}

void SafeSaveFile::keepBackup() {
    struct stat info {};
    if (::lstat(targetPath_.c_str(), &info) != 0) {
        if (errno == ENOENT) return;  // a first save has nothing to keep
        throwFileIOErrorFromErrno("cannot look at " + targetPath_, errno);
    }
    const std::string backup = targetPath_ + "~";
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
        throwFileIOErrorFromErrno("cannot replace the backup " + backup, errno);
    // A second name for the old file keeps the target in place until the
    // rename swaps the new one in; a file system without hard links gets the
    // old file moved aside instead.
    if (::link(targetPath_.c_str(), backup.c_str()) == 0) return;
    if (::rename(targetPath_.c_str(), backup.c_str()) != 0)
        throwFileIOErrorFromErrno("cannot keep the old file as " + backup, errno);
}

void SafeSaveFile::finish() {
    if (finished_) return;
    if (::fsync(fd_) != 0) throwFileIOErrorFromErrno("cannot write " + targetPath_ + " to disk", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throwFileIOErrorFromErrno("cannot write " + targetPath_ + " to disk", errno);
    if (makeBackup_) keepBackup();
    if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
        throwFileIOErrorFromErrno("cannot replace " + targetPath_, errno);
    finished_ = true;
    // The rename itself lives in the folder; without this a power cut could
    // still bring the old name back.
    const int folder = ::open(folderOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        if (::fsync(folder) != 0 && errno != EINVAL) vornLog("cannot sync the folder of %s", targetPath_.c_str());
        ::close(folder);
    }
}

}  // namespace vorn
