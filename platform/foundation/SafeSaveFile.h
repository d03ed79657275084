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
// megabytes. When it fills, it goes to the file on a writer thread of the
// file's own, which also sends it on towards the disk at once (so that the
// sync at the end does not wait for the whole file), while the next bytes
// fill a second buffer: the kernel's copy of one buffer runs beside the
// making of the next. One buffer is on its way at a time, and anything that
// must meet the file (a read or patch outside the buffer being filled, a
// write too large for a buffer, finish) waits for it first, so that every
// read sees exactly the bytes written so far; a read or patch wholly inside
// the buffer being filled is served there.
//
// A write that fails on the thread (a full disk, a failing device) is
// raised as the FileIOError it is by the next call that waits for the
// thread, finish at the latest; from the first failed write on, every
// write and finish raises it again, so that a file with a hole is never
// renamed over the target. The thread is started by the first buffer that
// fills (a small file never has one) and lives only while the file is
// being written: finish and the destructor join it before the file is
// closed.
// When no thread can be had, the buffers are written on the caller's thread.
//
// Spread over:
//   SafeSaveFile.cpp        the temporary file, finish and abandoning it
//   SafeSaveFileWrites.cpp  the buffers, their writer thread, reads back

#include "platform/foundation/FileSink.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    void startWriteBack(std::uint64_t offset, std::size_t size);
    // writeThrough on this thread, after which sendOn starts the write-back.
    void writeHere(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size, bool sendOn);
    // Writes the buffer being filled on this thread, after the one on its
    // way; afterwards every byte written so far is in the file.
    void flush();
    // Hands the full buffer to the writer thread and goes on with the other.
    void handOff();
    // Returns once no buffer is on its way; raises the write failure, if any.
    void waitForWriter();
    void writerLoop();
    void stopWriter() noexcept;
    void raiseIfFailed() const;
    // Keeps the first write failure and raises it.
    [[noreturn]] void fail(std::exception_ptr failure);

    int fd_;
    // Bytes not yet in the file, which belong at bufferAt_ on.
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferAt_ = 0;
    std::string targetPath_;
    std::string tempPath_;
    bool makeBackup_;
    bool finished_ = false;

    // The buffer on its way, which belongs at sendingAt_ on: the writer
    // thread's alone while sending_ is set, the other buffer afterwards.
    std::vector<std::uint8_t> sent_;
    std::uint64_t sendingAt_ = 0;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a buffer to send, or stop
    std::condition_variable sentOne_;
    bool sending_ = false;
    bool stopping_ = false;
    bool noThread_ = false;  // none could be started: buffers go on this thread
    // A write of the thread's that failed, until the caller's thread takes
    // it over as failure_ (the first write that failed anywhere).
    std::exception_ptr sendFailure_;
    std::exception_ptr failure_;
};

}  // namespace vorn
