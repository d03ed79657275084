/*
 * Reads and writes a document as a chain of records, each a type, a length and a body, either in a
 * file or in a memory buffer of typed values. An open call picks the state that the other calls
 * branch on, and finishWriteAndClose ends it. In a file, position_ is the offset of the next
 * record and moves on as records are read or appended. Index records are written first with a
 * provisional body, and each later indexed record fills in the oldest one still waiting with its
 * own offset. An error from the sink or during that patching marks the save as broken, and further
 * writes are refused.
 */
#include "document/VornArchiver.h"

#include "document/ArchiveHead.h"
#include "document/DocumentSettings.h"
#include "platform/foundation/FileIOError.h"
#include "document/PosixFileSource.h"
#include "platform/foundation/SafeSaveFile.h"
#include "document/VornArchiverDelegate.h"
#include "platform/foundation/ArchiveError.h"

#include <cstring>
#include <limits>
#include <utility>

namespace vorn {

namespace {

// Record headers are two words in this host's byte order (see README.md).
struct RecordHeader {
    std::uint32_t type = 0;
    std::uint32_t length = 0;
};

void packHeader(const RecordHeader& header, std::uint8_t out[VornArchiver::header_length]) {
    std::memcpy(out, &header.type, 4);
    std::memcpy(out + 4, &header.length, 4);
}

RecordHeader unpackHeader(const std::uint8_t in[VornArchiver::header_length]) {
    RecordHeader header;
    std::memcpy(&header.type, in, 4);
    std::memcpy(&header.length, in + 4, 4);
    return header;
}

// The length word has 32 bits, so a body of 4294967295 bytes still fits and one byte more raises
// an error instead of being cut down.
std::uint32_t bodyLength(ByteView data) {
    if (data.size() > std::numeric_limits<std::uint32_t>::max())
        throw FileIOError("a record of " + std::to_string(data.size()) + " bytes is too long for a document");
    return static_cast<std::uint32_t>(data.size());
}

ByteBuffer headBody() {
    TypedArchiver head;
    writeBOF(head);
    return head.takeData();
}

}  // namespace

VornArchiver::VornArchiver() = default;

VornArchiver::~VornArchiver() = default;

bool VornArchiver::openVornFileForReading(const std::string& path, std::string* whyNot) {
    auto source = PosixFileSource::open(path, whyNot);
    if (!source) return false;
    openSourceForReading(std::move(source), path);
    return true;
}

void VornArchiver::openSourceForReading(std::unique_ptr<FileSource> source, std::string name) {
    source_ = std::move(source);
    name_ = std::move(name);
    mode_ = 0;
    position_ = 0;
    // No record starts at this offset, so a header kept from an earlier source cannot be taken for
    // one of this source.
    readAheadAt_ = UINT64_MAX;
    state_ = State::FileReading;
}

bool VornArchiver::openVornFileForWriting(const std::string& path) {
    return openVornFileForWriting(path, vorn::makeBackup != 0);
}

bool VornArchiver::openVornFileForWriting(const std::string& path, bool makeBackup) {
    std::unique_ptr<SafeSaveFile> file;
    try {
        // Only a failure to create the file gives false. The head is written further down, outside
        // the try, so an error there reaches the caller as an exception.
        file = SafeSaveFile::create(path, makeBackup);
    } catch (const FileIOError&) {
        return false;
    }
    name_ = path;
    openSinkForWriting(std::move(file));
    return true;
}

void VornArchiver::openSinkForWriting(std::unique_ptr<FileSink> sink) {
    sink_ = std::move(sink);
    if (name_.empty()) name_ = "the document";
    mode_ = 0;
    // Markers, the broken flag and the running checksum belong to one save, so they start afresh
    // before the head goes out as the record at offset 0.
    markers_.clear();
    current_marker_ = 0;
    position_ = 0;
    broken_ = false;
    checkedRuns_.clear();
    runCrc_ = Crc32();
    runLength_ = 0;
    state_ = State::FileWriting;
    appendToFile(headBody(), kBOFRecordType);
}

void VornArchiver::openMemoryForWriting() {
    mode_ = 1;
    state_ = State::MemoryWriting;
    writer_ = TypedArchiver();
    memoryData_.clear();
    const ByteBuffer head = headBody();
    writer_.encodeUInt(kBOFRecordType);
    writer_.encodeUInt(bodyLength(head));
    writer_.encodeData(head);
}

void VornArchiver::openMemoryForReading(ByteBuffer data) {
    mode_ = 1;
    pending_.reset();
    reader_.emplace(std::move(data));
    state_ = State::MemoryReading;
}

VornArchiver::PendingRecord VornArchiver::readMemoryRecord() {
    PendingRecord record;
    record.type = reader_->decodeUInt();
    const std::uint32_t length = reader_->decodeUInt();
    // An empty record has no data item behind its length. Decoding one here would run into the
    // type of the next record.
    if (length == 0) return record;
    record.body = reader_->decodeData();
    if (record.body->size() != length)
        throw ArchiveError("a record of type " + std::to_string(record.type) + " says it holds " +
                           std::to_string(length) + " bytes but holds " + std::to_string(record.body->size()));
    return record;
}

// An empty optional means a record without a body, not the end of the archive; type is set either
// way. From a file the lent bytes are copied, so the result does not depend on the source.
std::optional<ByteBuffer> VornArchiver::readARecord(std::uint32_t& type) {
    if (state_ == State::MemoryReading) {
        PendingRecord record = pending_ ? std::move(*pending_) : readMemoryRecord();
        pending_.reset();
        type = record.type;
        return std::move(record.body);
    }
    LentBytes lent;
    if (!readARecordLent(type, lent)) return std::nullopt;
    return ByteBuffer(lent.bytes.begin(), lent.bytes.end());
}

bool VornArchiver::readARecordLent(std::uint32_t& type, LentBytes& body) {
    if (state_ == State::MemoryReading) {
        std::optional<ByteBuffer> read = readARecord(type);
        if (!read) return false;
        // The body moves into a shared block that keep holds, so the view stays valid for as long
        // as the caller holds on to keep.
        auto block = std::make_shared<ByteBuffer>(std::move(*read));
        body.bytes = ByteView(block->data(), block->size());
        body.keep = std::move(block);
        return true;
    }
    if (state_ != State::FileReading) throw FileIOError("the archive is not open for reading");

    std::uint32_t length = 0;
    readFileHeader(type, length);
    const std::uint64_t bodyAt = position_ + header_length;
    if (length == 0) {
        position_ = bodyAt;
        return false;
    }
    const std::uint64_t next = bodyAt + length;
    // The next header is fetched along with the body to save a separate read. With 8-byte headers,
    // a record at 100 with 20 body bytes has its body at 108 and the next header at 128: a file of
    // 136 bytes or more lends 28 bytes, a shorter one just the 20. The subtraction cannot wrap,
    // because readFileHeader has checked that the body fits.
    const bool withNextHeader = source_->size() - next >= header_length;
    LentBytes lent = source_->lend(bodyAt, length + (withNextHeader ? header_length : 0));
    if (withNextHeader) {
        std::memcpy(readAhead_, lent.bytes.data() + length, header_length);
        readAheadAt_ = next;
    }
    body.bytes = lent.bytes.first(length);
    body.keep = std::move(lent.keep);
    position_ = next;
    return true;
}

// Leaves position_ alone, so a header can be peeked at and then read again. It comes from the
// read-ahead copy when that was taken at this very offset, otherwise from the source, and is then
// kept for the next call.
void VornArchiver::readFileHeader(std::uint32_t& type, std::uint32_t& length) const {
    const std::uint64_t size = source_->size();
    if (position_ >= size)
        throw FileIOError(name_ + " ends before the record expected at offset " + std::to_string(position_));
    if (size - position_ < header_length)
        throw FileIOError(name_ + " is damaged: it ends inside the record header at offset " +
                          std::to_string(position_));
    std::uint8_t raw[header_length];
    if (readAheadAt_ == position_) {
        std::memcpy(raw, readAhead_, header_length);
    } else {
        source_->read(position_, raw, header_length);
        std::memcpy(readAhead_, raw, header_length);
        readAheadAt_ = position_;
    }
    const RecordHeader header = unpackHeader(raw);
    // The two checks above keep this from wrapping. In a file of 150 bytes with a record at 100,
    // 42 bytes are left for the body, so a claimed length of 43 is refused before anything is
    // lent.
    const std::uint64_t left = size - position_ - header_length;
    if (header.length > left)
        throw FileIOError(name_ + " is damaged: the record of type " + std::to_string(header.type) +
                          " at offset " + std::to_string(position_) + " claims " + std::to_string(header.length) +
                          " bytes, but only " + std::to_string(left) + " follow");
    type = header.type;
    length = header.length;
}

std::optional<std::uint32_t> VornArchiver::peekRecordType() {
    if (atEnd()) return std::nullopt;
    if (state_ == State::MemoryReading) {
        // The typed reader has moved past the record once it is decoded, so the whole record is
        // parked in pending_, where readARecord picks it up and atEnd still counts it as unread.
        if (!pending_) pending_ = readMemoryRecord();
        return pending_->type;
    }
    if (state_ != State::FileReading) throw FileIOError("the archive is not open for reading");
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    readFileHeader(type, length);
    return type;
}

bool VornArchiver::atEnd() const {
    switch (state_) {
    case State::FileReading: return position_ >= source_->size();
    case State::MemoryReading: return !pending_ && reader_->atEnd();
    default: return true;
    }
}

void VornArchiver::requireWriting() const {
    if (state_ != State::FileWriting && state_ != State::MemoryWriting)
        throw FileIOError("the archive is not open for writing");
    if (broken_) throw FileIOError("the save of " + name_ + " was abandoned after an earlier error");
}

// Runs a step of the save and marks the save as broken on any exception before passing it on.
// requireWriting then refuses later records and the finish, so a file with a gap or an unpatched
// index is not completed.
template <class F>
void VornArchiver::onSink(F&& operation) {
    try {
        operation();
    } catch (...) {
        broken_ = true;
        throw;
    }
}

void VornArchiver::appendToFile(ByteView data, std::uint32_t type, bool patchedLater) {
    // The length is checked before the first write, so a body that is too long leaves the sink and
    // position_ as they were.
    const RecordHeader header{type, bodyLength(data)};
    std::uint8_t raw[header_length];
    packHeader(header, raw);
    onSink([&] {
        sink_->write(position_, raw, header_length);
        if (!data.empty()) sink_->write(position_ + header_length, data.data(), data.size());
    });
    position_ += header_length + data.size();
    checkWritten(raw, header_length);
    // The body of an index record will still change, so only its length is passed on here and its
    // present bytes are kept out of checkWritten.
    if (patchedLater)
        startPatchedBody(header.length);
    else
        checkWritten(data.data(), data.size());
}

void VornArchiver::writeARecord(ByteView data, std::uint32_t type) {
    requireWriting();
    if (state_ == State::MemoryWriting) {
        writer_.encodeUInt(type);
        writer_.encodeUInt(bodyLength(data));
        // No data item for an empty body, which is what readMemoryRecord expects after a length of
        // 0.
        if (!data.empty()) writer_.encodeData(data.data(), data.size());
        return;
    }
    appendToFile(data, type);
}

void VornArchiver::writeIndexRecord(ByteBuffer data, std::uint32_t type) {
    requireWriting();
    if (state_ != State::FileWriting) {
        writeARecord(data, type);
        return;
    }
    // Noted before the append, while position_ is still the offset of this record's header. A
    // memory archive notes no marker and its index records are not patched.
    markers_.push_back(position_);
    appendToFile(data, type, true);
}

// Markers are used in the order they were written. With index records at 200 and 260, an indexed
// record at 300 patches the one at 200, and the next indexed record, say at 900, the one at 260.
void VornArchiver::patchNextIndexRecord(std::uint64_t target) {
    if (current_marker_ >= markers_.size())
        throw FileIOError("no index record is left to point at the record at offset " + std::to_string(target));
    const std::uint64_t at = markers_[current_marker_];
    std::uint8_t raw[header_length];
    sink_->read(at, raw, header_length);
    const RecordHeader header = unpackHeader(raw);
    // The header is read back from the sink, and its body must end at or before target: for a
    // marker at 200 and a target of 300, at most 92 bytes. This also bounds the buffer set aside
    // below.
    if (header.length > target - at - header_length)
        throw FileIOError("the index record at offset " + std::to_string(at) + " of " + name_ + " is damaged");
    ByteBuffer body(header.length);
    if (!body.empty()) sink_->read(at + header_length, body.data(), body.size());
    ByteBuffer patched = delegate_ ? delegate_->updateIndexRecord(std::move(body), target) : std::move(body);
    // A longer or shorter body would overwrite or leave stale the records
    // behind it.
    if (patched.size() != header.length)
        throw FileIOError("the patched index record at offset " + std::to_string(at) + " has " +
                          std::to_string(patched.size()) + " bytes in place of " + std::to_string(header.length));
    if (!patched.empty()) sink_->write(at + header_length, patched.data(), patched.size());
}

void VornArchiver::writeIndexedRecord(ByteBuffer data, std::uint32_t type) {
    requireWriting();
    if (state_ == State::FileWriting) {
        // Whatever goes wrong here (the delegate included) leaves the index
        // unpatched, so the save cannot be finished.
        onSink([&] { patchNextIndexRecord(position_); });
        ++current_marker_;
    }
    writeARecord(data, type);
}

void VornArchiver::finishWriteAndClose() {
    switch (state_) {
    case State::FileWriting:
        requireWriting();
        // If finishing fails, the sink and the writing state are kept and the save is marked
        // broken, so calling this again raises an error rather than finishing.
        onSink([&] { sink_->finish(); });
        sink_.reset();
        break;
    case State::MemoryWriting:
        memoryData_ = writer_.takeData();
        break;
    case State::FileReading:
        source_.reset();
        break;
    case State::MemoryReading:
        reader_.reset();
        pending_.reset();
        break;
    case State::Closed:
        return;
    }
    state_ = State::Closed;
}

void VornArchiver::moveToOffset(std::uint64_t offset) {
    // The offset is not checked here; one at or past the end makes atEnd true and the next read
    // raise an error. The read-ahead header may stay, since it is used only at its own offset.
    if (state_ == State::FileReading) position_ = offset;
}

}  // namespace vorn
