#pragma once
// Decodes the cells records of a sheet's rows on the worker pool while the
// caller reads on, and hands the rows back to the caller, on its own thread
// and in the order they were read, to be taken into the store. Decoding is
// most of what opening a large sheet costs, and a cell's record can be
// decoded without its store (ACell::decodeCellRecord); only taking it in
// (formats, shared texts and programs, the row) must happen in order.
//
// A row that fails to decode keeps the cells decoded before the fault and
// the fault itself, so that the caller, taking it in, meets every check in
// the order reading it on its own thread would have: the first fault in the
// file is the one raised. Once a row's taking in has raised, no later row
// is taken in.
//
// Rows go out in batches, so that a hand-over costs little beside the
// decoding; a few batches are in flight at a time, which bounds the memory
// held. The rows of a batch are claimed one by one, by its worker and by
// the caller when it needs them: on a busy machine, where a worker may wait
// long for a processor, the caller decodes what it needs itself instead of
// waiting for the batch, and a row a worker has claimed but not finished
// in a moment is decoded again by the caller rather than waited for.
// Nothing of the decoder is left running once it is destroyed.

#include "document/FileSource.h"
#include "engine/ACell.h"
#include "platform/foundation/WorkerPool.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class RowCellsDecoder {
public:
    struct Row {
        // Filled by the reader.
        std::size_t index = 0;  // the row's place among the rows read
        int count = 0;          // the cells its header claims
        int lowestColumn = 0;
        int highestColumn = 0;
        std::string where;      // "row N", for messages
        LentBytes record;       // its cells record, let go once taken in

        // Filled by the decoding: the cells decoded, in order, then what
        // decoding the next part raised, or whether parts follow the
        // count'th (the record holds more cells than the header says).
        std::vector<ACell::DecodedRecord> cells;
        std::exception_ptr fault;
        bool more = false;
        std::atomic<bool> decoded{false};
    };
    // take is called for every row, in order, on the thread that fills
    // them; what it raises comes out of rowFilled or takeAll.
    explicit RowCellsDecoder(std::function<void(Row&)> take);
    ~RowCellsDecoder();
    RowCellsDecoder(const RowCellsDecoder&) = delete;
    RowCellsDecoder& operator=(const RowCellsDecoder&) = delete;

    // The row to fill next; rowFilled queues it, and may take in rows read
    // before it.
    Row& nextRow();
    void rowFilled();
    // Takes in every row queued. Nothing after a take that raised.
    void takeAll();

private:
    static constexpr std::size_t kBatchRows = 32;
    struct Batch {
        std::array<Row, kBatchRows> rows;
        std::size_t used = 0;
        std::size_t bytes = 0;
        std::atomic<std::size_t> next{0};  // the next row no one has claimed
        WorkerPool::Ticket ticket;
    };
    void startFilling();
    // The decoding of one row's cells record (the cells in its parts).
    static void decode(Row& row);
    static void clearDecoding(Row& row);
    // Claims and decodes the batch's rows until none is left unclaimed.
    static void decodeClaimed(Batch& batch);
    void takeOldest();
    // Whether the row's decoding ends within a short wait.
    static bool waitBriefly(const Row& row);
    Row& decodedAside(const Row& row);
    static void letGo(Row& row);
    void letGo(Batch& batch);
    void waitForAll() noexcept;

    std::function<void(Row&)> take_;
    WorkerPool& pool_;
    std::unique_ptr<Batch> filling_;
    std::deque<std::unique_ptr<Batch>> inFlight_;
    // Taken in, their jobs perhaps not yet out of them; kept for their room.
    std::vector<std::unique_ptr<Batch>> retiring_;
    Row aside_;  // a row decoded here whose worker was kept waiting
    bool broken_ = false;
};

}  // namespace vorn
