#include "document/RowCellsDecoder.h"

#include "document/SheetRecords.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

// A batch is a few hundred kilobytes of records: enough that handing it
// over is a small part of decoding it, small enough that the first rows
// reach the store soon and the batches in flight stay a few megabytes.
constexpr std::size_t kBatchRows = 32;
constexpr std::size_t kBatchBytes = 256u << 10;

}  // namespace

RowCellsDecoder::RowCellsDecoder(std::function<void(Row&)> take)
    : take_(std::move(take)), pool_(WorkerPool::shared()) {}

RowCellsDecoder::~RowCellsDecoder() { waitForAll(); }

void RowCellsDecoder::waitForAll() noexcept {
    // Every job catches what its rows raise; what the pool says is only of
    // jobs that never ran their rows, and their rows are never taken in.
    for (const auto& batch : inFlight_) pool_.wait(batch->ticket);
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
    filling_->ticket.reset();
}

RowCellsDecoder::Row& RowCellsDecoder::nextRow() {
    if (!filling_) startFilling();
    Batch& batch = *filling_;
    if (batch.used == batch.rows.size()) batch.rows.emplace_back();
    Row& row = batch.rows[batch.used];
    row.cells.clear();
    row.fault = nullptr;
    row.more = false;
    return row;
}

void RowCellsDecoder::rowFilled() {
    Batch& batch = *filling_;
    batch.bytes += batch.rows[batch.used].record.bytes.size();
    ++batch.used;
    if (batch.used < kBatchRows && batch.bytes < kBatchBytes) return;
    Batch* started = filling_.get();
    inFlight_.push_back(std::move(filling_));
    started->ticket = pool_.start(1, [started](std::size_t) {
        for (std::size_t i = 0; i < started->used; ++i) decode(started->rows[i]);
    });
    // The pool's threads and the caller's each keep a batch going, and one
    // more waits for each of them.
    if (inFlight_.size() > 2 * pool_.width()) takeOldest();
}

void RowCellsDecoder::takeOldest() {
    std::unique_ptr<Batch> batch = std::move(inFlight_.front());
    inFlight_.pop_front();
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
        for (std::size_t i = 0; i < started->used; ++i) decode(started->rows[i]);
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
