#pragma once
// A few threads kept for work split into jobs that run side by side:
// painting one picture in bands, decoding the rows of a sheet being opened,
// checking a file in pieces. Starting threads for every run would cost more
// than the split saves, so they wait between jobs. A caller may start a run
// and go on with its own work, and whoever waits for a run helps with
// whatever is queued, so runs started from several places never wait on
// each other in a circle.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn {

class WorkerPool {
public:
    // A started run: job(0) .. job(count - 1), in any order and on any
    // thread of the pool or of a waiter.
    class Run;
    using Ticket = std::shared_ptr<Run>;

    // The process's pool, made when first asked for.
    static WorkerPool& shared();

    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // How many jobs can run at once, a waiting caller counted.
    std::size_t width() const { return threads_.size() + 1; }
    // Queues the jobs and returns at once; job must stay callable until
    // wait returns. A job that throws counts as done, its error kept.
    Ticket start(std::size_t count, std::function<void(std::size_t)> job);
    // Returns when every job of the run is done, doing queued jobs itself
    // meanwhile: what the first job that threw said, empty when none did.
    std::string wait(const Ticket& run);
    // The same, unless the pool is busy at that moment (one of its threads
    // holds it, perhaps kept from a processor): then nothing is queued and
    // the result is null, so that a caller with work of its own never
    // waits to hand some over.
    Ticket tryStart(std::size_t count, std::function<void(std::size_t)> job);
    // Whether every job of the run is done, without waiting or locking.
    static bool done(const Ticket& run);
    // start, then wait.
    void run(std::size_t count, std::function<void(std::size_t)> job) { wait(start(count, std::move(job))); }

private:
    void work();
    // Takes the next queued job and does it (lock held on entry and exit);
    // false when none is queued.
    bool doOne(std::unique_lock<std::mutex>& lock);
    static std::shared_ptr<Run> makeRun(std::size_t count, std::function<void(std::size_t)> job);
    void queue(const std::shared_ptr<Run>& run, std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Ticket> queued_;  // runs with jobs not yet taken
    bool stopping_ = false;
};

class WorkerPool::Run {
    friend class WorkerPool;
    std::function<void(std::size_t)> job;
    std::size_t count = 0;
    std::size_t next = 0;      // the next job to hand out
    std::size_t finished = 0;  // jobs done
    std::string failure;       // what the first job that threw said
    std::atomic<bool> complete{false};  // finished == count, for done()
};

}  // namespace vorn
