// The check record at the end of a document file: the CRC-32 of every byte
// before it, so that a flipped bit in a number or a text is noticed instead
// of loading as other data. A reader that stops at the end record never
// sees it.
#include "document/VornArchiver.h"

#include "document/ArchiveHead.h"
#include "document/Crc32.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace vorn {

namespace {

// A file is checked in spans side by side on the worker pool, each read a
// piece at a time, and the spans' checks combined: a large file is checked
// in a fraction of the time one thread would take, holding a piece a
// thread in memory.
constexpr std::size_t kCheckPiece = 1u << 20;
constexpr std::uint64_t kCheckSpan = 4u << 20;

std::uint32_t crcOfSpan(const FileSource& source, std::uint64_t from, std::uint64_t to) {
    Crc32 crc;
    ByteBuffer piece(static_cast<std::size_t>(std::min<std::uint64_t>(to - from, kCheckPiece)));
    for (std::uint64_t at = from; at < to;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(to - at, piece.size()));
        source.readAside(at, piece.data(), count);
        crc.add(piece.data(), count);
        at += count;
    }
    return crc.value();
}

std::uint32_t crcOfFirst(std::uint64_t size, const FileSource& source) {
    const std::size_t spans = static_cast<std::size_t>(std::max<std::uint64_t>((size + kCheckSpan - 1) / kCheckSpan, 1));
    const auto spanAt = [&](std::size_t i) { return std::min<std::uint64_t>(size, i * kCheckSpan); };
    std::vector<std::uint32_t> crcs(spans);
    std::vector<std::exception_ptr> faults(spans);
    // The spans are claimed one by one by the pool's threads and this one,
    // so that this one never waits to hand work over and, when the pool's
    // threads are kept from a processor, does most of it itself.
    std::atomic<std::size_t> next{0};
    const auto claim = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < spans;) {
            try {
                crcs[i] = crcOfSpan(source, spanAt(i), spanAt(i + 1));
            } catch (...) {
                faults[i] = std::current_exception();
            }
        }
    };
    WorkerPool& pool = WorkerPool::shared();
    const WorkerPool::Ticket helpers =
        spans > 1 ? pool.tryStart(std::min(spans, pool.width()) - 1, [&](std::size_t) { claim(); }) : nullptr;
    claim();
    while (!WorkerPool::done(helpers)) std::this_thread::yield();
    // The first span's fault is the one a reading in order would meet.
    for (const std::exception_ptr& fault : faults)
        if (fault) std::rethrow_exception(fault);
    std::uint32_t crc = Crc32().value();
    for (std::size_t i = 0; i < spans; ++i) crc = Crc32::combine(crc, crcs[i], spanAt(i + 1) - spanAt(i));
    return crc;
}

}  // namespace

bool VornArchiver::beginsWithHead() {
    if (state_ == State::MemoryReading) return peekRecordType() == kBOFRecordType;
    if (state_ != State::FileReading || source_->size() < header_length) return false;
    std::uint8_t raw[4];
    source_->read(0, raw, sizeof raw);
    std::uint32_t type = 0;
    std::memcpy(&type, raw, sizeof type);
    return type == kBOFRecordType;
}

void VornArchiver::checkWritten(const std::uint8_t* bytes, std::size_t size) {
    runCrc_.add(bytes, size);
    runLength_ += size;
}

void VornArchiver::startPatchedBody(std::uint32_t length) {
    checkedRuns_.push_back({runLength_, runCrc_.value(), position_ - length, length});
    runCrc_ = Crc32();
    runLength_ = 0;
}

void VornArchiver::writeCheckRecord() {
    requireWriting();
    if (state_ != State::FileWriting) return;
    // The runs as they were written, each index record body as it stands
    // now, patched.
    std::uint32_t crc = Crc32().value();
    try {
        ByteBuffer body;
        for (const CheckedRun& run : checkedRuns_) {
            crc = Crc32::combine(crc, run.crc, run.length);
            body.resize(run.bodyLength);
            if (!body.empty()) sink_->read(run.bodyAt, body.data(), body.size());
            Crc32 bodyCrc;
            bodyCrc.add(body.data(), body.size());
            crc = Crc32::combine(crc, bodyCrc.value(), body.size());
        }
        crc = Crc32::combine(crc, runCrc_.value(), runLength_);
    } catch (...) {
        broken_ = true;  // as any failed sink operation: the save cannot be finished
        throw;
    }
    TypedArchiver body;
    body.encodeUInt(crc);
    appendToFile(body.takeData(), check_record_type);
}

VornArchiver::FileCheck VornArchiver::checkFile() {
    if (state_ != State::FileReading) return FileCheck::Absent;
    constexpr std::uint64_t length = header_length + check_body_length;
    const std::uint64_t size = source_->size();
    if (size < length) return FileCheck::Absent;
    std::uint8_t raw[length];
    source_->read(size - length, raw, length);
    std::uint32_t type = 0;
    std::uint32_t bodyLength = 0;
    std::memcpy(&type, raw, 4);
    std::memcpy(&bodyLength, raw + 4, 4);
    if (type != check_record_type || bodyLength != check_body_length) return FileCheck::Absent;
    std::uint32_t stored = 0;
    try {
        TypedUnarchiver body(ByteBuffer(raw + header_length, raw + length));
        stored = body.decodeUInt();
        if (!body.atEnd()) return FileCheck::Absent;
    } catch (const ArchiveError&) {
        return FileCheck::Absent;
    }
    const std::uint32_t crc = crcOfFirst(size - length, *source_);
    return crc == stored ? FileCheck::Matches : FileCheck::DoesNotMatch;
}

}  // namespace vorn
