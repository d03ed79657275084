#pragma once
// A few threads kept for painting one picture in horizontal bands side by
// side. Starting threads for every flush would cost more than the bands
// save, so they wait between jobs; the calling thread paints a band too.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

class PaintWorkers {
public:
    // The process's pool, made when first asked for.
    static PaintWorkers& shared();

    explicit PaintWorkers(std::size_t threads);
    ~PaintWorkers();
    PaintWorkers(const PaintWorkers&) = delete;
    PaintWorkers& operator=(const PaintWorkers&) = delete;

    // How many jobs can run at once, the caller's thread counted.
    std::size_t width() const { return threads_.size() + 1; }
    // Runs job(0) .. job(count - 1), spread over the pool and the calling
    // thread, and returns when all are done. One run at a time: a second
    // caller waits for the first.
    void run(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    void work();
    // Takes the next job of the current run and does it; false when none
    // is left.
    bool doOne(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> threads_;
    std::mutex runLock_;  // one run at a time
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    bool stopping_ = false;
};

}  // namespace vorn
