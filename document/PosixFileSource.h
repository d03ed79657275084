#pragma once
// A document file opened read-only. Its size is taken when it is opened; a
// file that shrinks while it is read gives a read error, not short data.
// Only a regular file is opened (platform/foundation/RegularFile): a FIFO or
// a device could block the program for ever or never end. Reads go through
// a window of a few megabytes read in one call, so that a document of many
// small records costs a few hundred reads.
//
// Bytes lent come straight from the window. A window lent out is never
// written again while any of it is held: moving on reads into a spare one,
// so lending costs no copy and a borrower on another thread reads bytes
// that stay put.
//
// While the caller works through one window, the next is read ahead on the
// worker pool (overlapping the end of this one a little, so that a record
// crossing the end lies whole in it); reading a large file in order then
// rarely waits for the disk or the copy out of the page cache. A read ahead
// that fails, or is still under way when it is needed, is not used: the
// window is read again in place (a failure raised there).

#include "document/FileSource.h"
#include "platform/foundation/WorkerPool.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class PosixFileSource : public FileSource {
public:
    // Null when the file does not exist, is not a regular file or cannot be
    // read. whyNot, when given, says why a path that names something is not
    // read as a document (a folder, or not a regular file); it is left empty
    // when there is nothing readable at the path.
    static std::unique_ptr<PosixFileSource> open(const std::string& path, std::string* whyNot = nullptr);

    ~PosixFileSource() override;
    PosixFileSource(const PosixFileSource&) = delete;
    PosixFileSource& operator=(const PosixFileSource&) = delete;

    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) override;
    LentBytes lend(std::uint64_t offset, std::size_t size) override;
    void readAside(std::uint64_t offset, std::uint8_t* out, std::size_t size) const override;

private:
    PosixFileSource(int fd, std::uint64_t size, std::string path);
    void requireInside(std::uint64_t offset, std::size_t size) const;
    void readFile(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;
    bool inWindow(std::uint64_t offset, std::size_t size) const {
        return window_ && offset >= windowAt_ && offset + size <= windowAt_ + window_->size();
    }
    // Makes the window hold size bytes from offset: the window read ahead
    // when it holds them, else read now into a window no one holds. Then
    // the one after it is read ahead.
    void moveWindow(std::uint64_t offset, std::size_t size);
    std::shared_ptr<ByteBuffer> unheldWindow();
    void readAheadAfterWindow();
    void forgetReadAhead() noexcept;

    int fd_;
    std::uint64_t size_;
    std::string path_;
    // Every window made; the current one holds the file's bytes from
    // windowAt_ on. A window with holders besides this list is current,
    // read ahead or lent out.
    std::vector<std::shared_ptr<ByteBuffer>> windows_;
    std::shared_ptr<ByteBuffer> window_;
    std::uint64_t windowAt_ = 0;
    struct ReadAhead {
        std::shared_ptr<ByteBuffer> window;
        std::uint64_t at = 0;
        bool failed = false;  // set by the job, read once it is done
        WorkerPool::Ticket job;
    };
    std::unique_ptr<ReadAhead> ahead_;
    std::vector<std::unique_ptr<ReadAhead>> late_;  // not waited for, still under way
};

}  // namespace vorn
