#include "document/RowCellsDecoder.h"

#include "document/SheetRecords.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>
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
}

void RowCellsDecoder::startFilling() {
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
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
    row.cells.clear();
    row.fault = nullptr;
    row.more = false;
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
    Batch* started = filling_.get();
    inFlight_.push_back(std::move(filling_));
    started->ticket = pool_.start(1, [started](std::size_t) { decodeClaimed(*started); });
    // The pool's threads and the caller's each keep a batch going, and one
    // more waits for each of them.
    if (inFlight_.size() > 2 * pool_.width()) takeOldest();
}

void RowCellsDecoder::takeOldest() {
    std::unique_ptr<Batch> batch = std::move(inFlight_.front());
    inFlight_.pop_front();
    // The rows no one has claimed yet are decoded here, and a row its
    // worker is still decoding is waited for, briefly: one row.
    decodeClaimed(*batch);
    for (std::size_t i = 0; i < batch->used; ++i)
        while (!batch->rows[i].decoded.load(std::memory_order_acquire)) std::this_thread::yield();
    // The job may still be on its way out of the batch; once the pool says
    // it is done, the batch is the caller's alone again.
    const std::string failure = pool_.wait(batch->ticket);
    if (!broken_ && !failure.empty()) {
        broken_ = true;
        throw ArchiveError("the sheet's cells could not be decoded: " + failure);
    }
    for (std::size_t i = 0; i < batch->used && !broken_; ++i) {
        try {
            take_(batch->rows[i]);
        } catch (...) {
            broken_ = true;
            letGo(*batch);
            spare_.push_back(std::move(batch));
            throw;
        }
    }
    letGo(*batch);
    spare_.push_back(std::move(batch));
}

// The decoded cells first: their programs point into the records.
void RowCellsDecoder::letGo(Batch& batch) {
    for (std::size_t i = 0; i < batch.used; ++i) {
        batch.rows[i].cells.clear();
        batch.rows[i].record = LentBytes();
    }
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
        // A count read from the file sets aside no more than a row's worth
        // before the record has shown it holds that many.
        row.cells.reserve(std::min<std::size_t>(static_cast<std::size_t>(row.count), 4096));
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
