#include "document/RowCellsDecoder.h"

#include "document/SheetRecords.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace vorn {

namespace {

// A batch is up to a few hundred kilobytes of records (kBatchRows rows at
// most): enough that handing it over is a small part of decoding it, small
// enough that the first rows reach the store soon and the batches in
// flight stay a few megabytes.
constexpr std::size_t kBatchBytes = 256u << 10;

}  // namespace

RowCellsDecoder::RowCellsDecoder(std::function<void(Row&)> take)
    : take_(std::move(take)), pool_(WorkerPool::shared()) {}

RowCellsDecoder::~RowCellsDecoder() { waitForAll(); }

void RowCellsDecoder::waitForAll() noexcept {
    // Rows no one has claimed are left undecoded: they will not be taken in.
    for (const auto& batch : inFlight_) {
        batch->next.store(batch->used, std::memory_order_relaxed);
        pool_.wait(batch->ticket);
    }
    for (const auto& batch : retiring_) pool_.wait(batch->ticket);
}

void RowCellsDecoder::startFilling() {
    // The batches taken in whose jobs are out of them let go of what they
    // hold, and one is used again, for its room.
    auto reused = retiring_.end();
    for (auto it = retiring_.begin(); it != retiring_.end(); ++it)
        if (pool_.done((*it)->ticket)) {
            letGo(**it);
            if (reused == retiring_.end()) reused = it;
        }
    if (reused != retiring_.end()) {
        filling_ = std::move(*reused);
        retiring_.erase(reused);
    } else {
        filling_ = std::make_unique<Batch>();
    }
    filling_->used = 0;
    filling_->bytes = 0;
    filling_->next.store(0, std::memory_order_relaxed);
    filling_->ticket.reset();
}

RowCellsDecoder::Row& RowCellsDecoder::nextRow() {
    if (!filling_) startFilling();
    Row& row = filling_->rows[filling_->used];
    clearDecoding(row);
    row.decoded.store(false, std::memory_order_relaxed);
    return row;
}

void RowCellsDecoder::decodeClaimed(Batch& batch) {
    for (;;) {
        const std::size_t i = batch.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= batch.used) return;
        decode(batch.rows[i]);
        batch.rows[i].decoded.store(true, std::memory_order_release);
    }
}

void RowCellsDecoder::rowFilled() {
    Batch& batch = *filling_;
    batch.bytes += batch.rows[batch.used].record.bytes.size();
    ++batch.used;
    if (batch.used < kBatchRows && batch.bytes < kBatchBytes) return;
    inFlight_.push_back(std::move(filling_));
    // A batch is handed over only while the pool is free that moment; one
    // that could not be is offered again with the next, and until then is
    // the caller's, who claims its rows when it needs them.
    for (const auto& waiting : inFlight_) {
        if (waiting->ticket) continue;
        Batch* offered = waiting.get();
        offered->ticket = pool_.tryStart(1, [offered](std::size_t) { decodeClaimed(*offered); });
        if (!offered->ticket) break;
    }
    // The pool's threads and the caller's each keep a batch going, and one
    // more waits for each of them.
    if (inFlight_.size() > 2 * pool_.width()) takeOldest();
}

void RowCellsDecoder::takeOldest() {
    std::unique_ptr<Batch> batch = std::move(inFlight_.front());
    inFlight_.pop_front();
    // The rows no one has claimed yet are decoded here.
    decodeClaimed(*batch);
    // The batch's job may still be in it, even decoding one of its rows;
    // the batch lets go of its rows, and is used again, once the pool says
    // the job is done.
    struct Retire {
        RowCellsDecoder& decoder;
        std::unique_ptr<Batch>& batch;
        ~Retire() { decoder.retiring_.push_back(std::move(batch)); }
    } retire{*this, batch};
    for (std::size_t i = 0; i < batch->used && !broken_; ++i) {
        try {
            Row& row = batch->rows[i];
            if (waitBriefly(row)) {
                take_(row);
            } else {
                take_(decodedAside(row));
                letGo(aside_);
            }
        } catch (...) {
            broken_ = true;
            throw;
        }
    }
}

bool RowCellsDecoder::waitBriefly(const Row& row) {
    // A row takes some tens of microseconds: a worker that has not decoded
    // it in a few times that has been kept from a processor.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(200);
    while (!row.decoded.load(std::memory_order_acquire)) {
        if (Clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// The row decoded here, again, rather than waited for: its worker's result
// is let go with the batch.
RowCellsDecoder::Row& RowCellsDecoder::decodedAside(const Row& row) {
    Row& aside = aside_;
    aside.index = row.index;
    aside.count = row.count;
    aside.lowestColumn = row.lowestColumn;
    aside.highestColumn = row.highestColumn;
    aside.where = row.where;
    aside.record = row.record;
    clearDecoding(aside);
    decode(aside);
    return aside;
}

void RowCellsDecoder::clearDecoding(Row& row) {
    row.cells.clear();
    row.fault = nullptr;
    row.more = false;
}

// The decoded cells first: their programs point into the record.
void RowCellsDecoder::letGo(Row& row) {
    row.cells.clear();
    row.record = LentBytes();
}

void RowCellsDecoder::letGo(Batch& batch) {
    for (std::size_t i = 0; i < batch.used; ++i) letGo(batch.rows[i]);
}

void RowCellsDecoder::takeAll() {
    if (filling_ && filling_->used > 0) {
        Batch* started = filling_.get();
        inFlight_.push_back(std::move(filling_));
        // The caller waits for these at once, so it decodes them itself
        // rather than hand them over.
        decodeClaimed(*started);
    }
    while (!inFlight_.empty()) takeOldest();
}

void RowCellsDecoder::decode(Row& row) {
    try {
        TypedUnarchiver unarchiver = TypedUnarchiver::viewingInOrder(row.record.bytes);
        row.cells.reserve(std::min<std::size_t>(static_cast<std::size_t>(row.count), kTrustedCountReserve));
        while (!unarchiver.atEnd()) {
            if (row.cells.size() >= static_cast<std::size_t>(row.count)) {
                row.more = true;
                return;
            }
            row.cells.push_back(ACell::decodeCellRecord(unarchiver.decodeTaggedPartView(kCellRecordPart)));
        }
    } catch (...) {
        row.fault = std::current_exception();
    }
}

}  // namespace vorn
