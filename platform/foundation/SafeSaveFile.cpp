#include "platform/foundation/SafeSaveFile.h"

#include "platform/foundation/FileIOError.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>
#include <thread>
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

// What of a target's name goes into its temporary name: all of it, or as
// much as leaves room for the dots and the six letters within the longest
// name a folder holds (cut where no character is split), so that a target
// whose name is near that length can still be saved.
std::string temporaryStem(const std::string& name) {
    constexpr std::size_t kRoom = NAME_MAX - 8;
    if (name.size() <= kRoom) return name;
    std::size_t cut = kRoom;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// The temporary name of a save of name: "." its stem "." and the six
// letters or digits mkostemp puts in place of XXXXXX.
bool isTemporaryNameOf(const std::string& candidate, const std::string& name) {
    const std::string stem = temporaryStem(name);
    const std::size_t prefix = stem.size() + 2;
    if (candidate.size() != prefix + 6 || candidate[0] != '.' || candidate.compare(1, stem.size(), stem) != 0 ||
        candidate[prefix - 1] != '.')
        return false;
    for (std::size_t i = prefix; i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A save killed before it finished leaves its temporary file behind. Only a
// regular file of this user with such a name that nobody holds locked is
// one; anything else is left alone, a running save's file included.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing))
        if (isTemporaryNameOf(entry->d_name, name)) stale.push_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& candidate : stale) {
        const std::string path = folder + "/" + candidate;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // The name must still be the file locked, so that a file put in its
        // place meanwhile is not the one removed.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            if (::unlink(path.c_str()) != 0) vornLog("cannot remove the stale file %s", path.c_str());
        }
        ::close(fd);
    }
}

}  // namespace

std::unique_ptr<SafeSaveFile> SafeSaveFile::create(const std::string& path, bool makeBackup) {
    const std::string target = resolvedTarget(path);
    const std::string folder = folderOf(target);
    if (nameOf(target).empty()) throw FileIOError("cannot save to " + path + ": it names a folder");
    removeStaleTemporaries(folder, nameOf(target));
    std::string pattern = folder + "/." + temporaryStem(nameOf(target)) + ".XXXXXX";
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
    // Only tells other saves that this one is alive; a file system without
    // locks just loses that.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return std::unique_ptr<SafeSaveFile>(new SafeSaveFile(fd, target, name.data(), makeBackup));
}

SafeSaveFile::SafeSaveFile(int fd, std::string targetPath, std::string tempPath, bool makeBackup)
    : fd_(fd), targetPath_(std::move(targetPath)), tempPath_(std::move(tempPath)), makeBackup_(makeBackup) {}

SafeSaveFile::~SafeSaveFile() {
    stopWriter();
    abandon();
}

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

void SafeSaveFile::matchTarget() {
    struct stat info {};
    if (::stat(targetPath_.c_str(), &info) != 0) {
        if (errno == ENOENT) return;  // a new document stays private
        throwFileIOErrorFromErrno("cannot look at " + targetPath_, errno);
    }
    // Renaming over a folder or a device, or moving it aside as the backup,
    // would lose it or put a workbook in its place.
    if (S_ISDIR(info.st_mode)) throw FileIOError("cannot save to " + targetPath_ + ": it is a folder");
    if (!S_ISREG(info.st_mode)) throw FileIOError("cannot save to " + targetPath_ + ": it is not a regular file");
    if (::fchmod(fd_, info.st_mode & 0777) != 0)
        throwFileIOErrorFromErrno("cannot set the permissions of " + tempPath_, errno);
}

namespace {

// Closes fd off the caller's thread; closed at once when no thread can be
// had.
void closeAside(int fd) {
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

}  // namespace

void SafeSaveFile::finish() {
    if (finished_) return;
    flush();
    stopWriter();
    matchTarget();
    if (::fsync(fd_) != 0) throwFileIOErrorFromErrno("cannot write " + targetPath_ + " to disk", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throwFileIOErrorFromErrno("cannot write " + targetPath_ + " to disk", errno);
    if (makeBackup_) keepBackup();
    // Renaming over the old file's last name makes the kernel let go of
    // all its pages inside the rename, which for a large workbook is a good
    // part of the save. A handle held on the old file puts that off to its
    // close, made on a thread of its own.
    const int old = makeBackup_ ? -1 : ::open(targetPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
        const int error = errno;
        if (old >= 0) ::close(old);
        throwFileIOErrorFromErrno("cannot replace " + targetPath_, error);
    }
    finished_ = true;
    // The rename itself lives in the folder; without this a power cut could
    // still bring the old name back.
    const int folder = ::open(folderOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        if (::fsync(folder) != 0 && errno != EINVAL) vornLog("cannot sync the folder of %s", targetPath_.c_str());
        ::close(folder);
    }
    // Only now, so that the folder's sync does not also wait for the old
    // file's blocks to be freed (and, on a disk that is told of freed
    // blocks, for those to be discarded).
    if (old >= 0) closeAside(old);
}

}  // namespace vorn
