#pragma once
// The container of the native document: a flat sequence of typed records,
// each a 32-bit type, a 32-bit body length and the body, opened by the head
// record (type 31). In file mode the records are the file's bytes (see
// document/README.md); in memory mode they are one typed stream in a byte
// buffer, which is how a deleted sheet is kept for undo.
//
// Index records are written before the records they point at exist; each
// later writeIndexedRecord patches the next index record, in order, through
// the delegate, with the offset of the record it appends.
//
// Failures of file reading and writing raise FileIOError (a damaged or
// truncated file included: every length is checked against the file's size
// before anything is allocated); failures of a memory archive raise
// ArchiveError. An archive opened for writing to a file saves through
// SafeSaveFile: nothing replaces the target until finishWriteAndClose, and
// an archive destroyed before that leaves the old file as it was. The file
// is written behind the records (see SafeSaveFile), so a failure to write
// one record may be raised by a later one or by finishWriteAndClose; from
// then on the save is lost either way.
//
// A file may end with a check record (type 35) holding the CRC-32 of every
// byte before it; writeCheckRecord adds it and checkFile compares it.
//
// Spread over:
//   VornArchiver.cpp       the container, its records and index patches
//   VornArchiverCheck.cpp  the check record's writing and comparison

#include "platform/foundation/FileSink.h"
#include "document/Crc32.h"
#include "document/FileSource.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class VornArchiverDelegate;

class VornArchiver {
public:
    VornArchiver();
    ~VornArchiver();
    VornArchiver(const VornArchiver&) = delete;
    VornArchiver& operator=(const VornArchiver&) = delete;

    // File mode. False, with nothing raised, when the file cannot be opened;
    // whyNot then says why when the path names something other than a
    // regular file, and is empty when it names nothing readable.
    bool openVornFileForReading(const std::string& path, std::string* whyNot = nullptr);
    void openSourceForReading(std::unique_ptr<FileSource> source, std::string name = "the document");
    // Starts a new document file with its head record. False, with nothing
    // written, when no file can be made beside path; a failure writing the
    // head raises. The one-argument form follows the "makeBackup" setting as
    // launch read it: when on, the old file is kept as "path~".
    bool openVornFileForWriting(const std::string& path);
    bool openVornFileForWriting(const std::string& path, bool makeBackup);
    void openSinkForWriting(std::unique_ptr<FileSink> sink);

    // Memory mode.
    void openMemoryForWriting();
    void openMemoryForReading(ByteBuffer data);

    // The next record: its type through type, its body as the result, none
    // when the record has no body.
    std::optional<ByteBuffer> readARecord(std::uint32_t& type);
    // The same with the body lent (file mode: by the source, see
    // FileSource::lend; memory mode: handed over), for a reader that hands
    // bodies to other threads; false, body left as it was, when the record
    // has none.
    bool readARecordLent(std::uint32_t& type, LentBytes& body);
    // The type of the next record, leaving it to be read; none when no
    // record follows. A damaged record raises as readARecord would.
    std::optional<std::uint32_t> peekRecordType();
    // True when no record follows (file: the position is at or past the
    // file's end; memory: the stream is exhausted).
    bool atEnd() const;
    // File, reading: whether the file holds a whole record header whose
    // type is the head's (31); nothing is read past the first 8 bytes.
    // Memory, reading: whether the first record is the head.
    bool beginsWithHead();

    // File, writing: appends the check record over everything written so
    // far; it must be the last record. Memory: nothing.
    void writeCheckRecord();
    enum class FileCheck { Absent, Matches, DoesNotMatch };
    // File, reading: whether the file ends with a check record and, if so,
    // whether it matches the bytes before it. The read position stays.
    // Memory: Absent.
    FileCheck checkFile();

    // An empty body is written as a record of length 0.
    void writeARecord(ByteView data, std::uint32_t type);
    void writeIndexRecord(ByteBuffer data, std::uint32_t type);
    void writeIndexedRecord(ByteBuffer data, std::uint32_t type);
    // File, writing: makes the document final (sync, optional backup,
    // rename over the target). Memory, writing: getMemoryData then holds the
    // complete archive. Reading: closes.
    void finishWriteAndClose();

    const ByteBuffer& getMemoryData() const { return memoryData_; }
    void setDelegate(VornArchiverDelegate* delegate) { delegate_ = delegate; }
    // File, reading: the next readARecord reads the record at offset.
    // Otherwise nothing.
    void moveToOffset(std::uint64_t offset);

    // 0 for a file archive, 1 for a memory archive.
    char mode() const { return mode_; }
    // File mode: where the next record will be read or written.
    std::uint64_t currentOffset() const { return position_; }
    const std::vector<std::uint64_t>& markers() const { return markers_; }
    std::uint32_t markerCount() const { return static_cast<std::uint32_t>(markers_.size()); }
    std::uint32_t currentMarker() const { return current_marker_; }

    static constexpr std::uint32_t header_length = 8;
    static constexpr std::uint32_t check_record_type = 35;
    // Header, then the body: "I" the CRC-32, then the end marker.
    static constexpr std::uint32_t check_body_length = 6;

private:
    enum class State { Closed, FileReading, FileWriting, MemoryReading, MemoryWriting };
    struct PendingRecord {
        std::uint32_t type = 0;
        std::optional<ByteBuffer> body;
    };

    void requireWriting() const;
    PendingRecord readMemoryRecord();
    // The header at the read position, checked against the file's size.
    void readFileHeader(std::uint32_t& type, std::uint32_t& length) const;
    // An index record's body is patchedLater: the check takes it in at the end.
    void appendToFile(ByteView data, std::uint32_t type, bool patchedLater = false);
    void patchNextIndexRecord(std::uint64_t target);
    // Runs a sink operation; a failure marks the save as lost, so that no
    // later record or finish can turn a file with a hole into the document.
    template <class F>
    void onSink(F&& operation);

    // File mode, writing: the check of the bytes written so far, made as
    // they are written. An index record's body is patched later, so its
    // bytes are taken in only when the check record is written; the check
    // is kept as the runs between those bodies.
    struct CheckedRun {
        std::uint64_t length = 0;
        std::uint32_t crc = 0;      // of the run, finished
        std::uint64_t bodyAt = 0;   // the index record body that follows it
        std::uint32_t bodyLength = 0;
    };
    void checkWritten(const std::uint8_t* bytes, std::size_t size);
    void startPatchedBody(std::uint32_t length);

    std::unique_ptr<FileSource> source_;  // file mode, reading
    std::unique_ptr<FileSink> sink_;      // file mode, writing
    std::string name_;                    // the file, for messages
    ByteBuffer memoryData_;               // memory mode, writing
    TypedArchiver writer_;                // memory mode, writing
    std::optional<TypedUnarchiver> reader_;  // memory mode, reading
    // Memory mode, reading: a record taken from the stream by a peek and
    // not yet handed out.
    std::optional<PendingRecord> pending_;
    // Offsets of the index records written so far; grows with the document.
    std::vector<std::uint64_t> markers_;
    std::uint32_t current_marker_ = 0;
    char mode_ = 0;
    VornArchiverDelegate* delegate_ = nullptr;
    State state_ = State::Closed;
    std::uint64_t position_ = 0;  // file mode: next read, or the end written so far
    // File mode, reading: each body is read together with the header after
    // it, so that a record costs one read of the file, not two.
    mutable std::uint64_t readAheadAt_ = UINT64_MAX;
    mutable std::uint8_t readAhead_[header_length] = {};
    bool broken_ = false;
    std::vector<CheckedRun> checkedRuns_;
    Crc32 runCrc_;
    std::uint64_t runLength_ = 0;
};

}  // namespace vorn
