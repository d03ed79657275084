#pragma once
// Saving a document without ever putting the old one at risk: the bytes go
// to a new temporary file beside the target (same folder, so the final
// rename cannot cross file systems), created with mode 0600. finish syncs it
// once, optionally keeps the old file as "name~", and renames the temporary
// file over the target, so the target is always either the whole old file or
// the whole new one. A save that is abandoned (an error, or the sink
// destroyed before finish) removes the temporary file and leaves the target
// untouched.
//
// A target that exists and is not a regular file is refused at finish, with
// nothing moved; an existing document keeps its permission bits. The
// temporary file is locked while it is written, so that a later save can
// tell the leftovers of a killed save (unlocked, named as this class names
// them) from a save still running, and removes them.
//
// Bytes written one after the other are gathered in a buffer of a few
// megabytes and go to the file in one call when it fills, so that a
// document of many small records costs a few hundred system calls, not one
// for each record; a write or read elsewhere, and finish, flush it first
// (a read or patch wholly inside the buffer is served there). Each buffer
// written is sent on towards the disk at once, so that the sync at the end
// does not wait for the whole file.

#include "platform/foundation/FileSink.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class SafeSaveFile : public FileSink {
public:
    // Raises FileIOError when no temporary file can be made beside path.
    static std::unique_ptr<SafeSaveFile> create(const std::string& path, bool makeBackup);

    ~SafeSaveFile() override;
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    void write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) override;
    void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) override;
    void finish() override;

    // The file written to until finish; the target afterwards.
    const std::string& temporaryPath() const { return tempPath_; }
    const std::string& targetPath() const { return targetPath_; }

private:
    SafeSaveFile(int fd, std::string targetPath, std::string tempPath, bool makeBackup);
    void keepBackup();
    // Refuses a target that is not a regular file and gives the new file the
    // old one's permission bits.
    void matchTarget();
    void abandon() noexcept;
    void writeThrough(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size);
    void flush();
    void startWriteBack(std::uint64_t offset, std::size_t size);

    int fd_;
    // Bytes not yet in the file, which belong at bufferAt_ on.
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferAt_ = 0;
    std::string targetPath_;
    std::string tempPath_;
    bool makeBackup_;
    bool finished_ = false;
};

}  // namespace vorn
