#include "platform/dps/PaintWorkers.h"

#include <algorithm>

namespace vorn {

PaintWorkers& PaintWorkers::shared() {
    // Past eight threads a chart's picture is split finer than its shapes
    // are tall, and each band pays again for every shape crossing it.
    static PaintWorkers workers(std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8) - 1);
    return workers;
}

PaintWorkers::PaintWorkers(std::size_t threads) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

PaintWorkers::~PaintWorkers() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool PaintWorkers::doOne(std::unique_lock<std::mutex>& lock) {
    if (!job_ || next_ >= count_) return false;
    const std::size_t index = next_++;
    const std::function<void(std::size_t)>& job = *job_;
    lock.unlock();
    job(index);
    lock.lock();
    if (++finished_ == count_) done_.notify_all();
    return true;
}

void PaintWorkers::work() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (job_ && next_ < count_); });
        if (stopping_) return;
        doOne(lock);
    }
}

void PaintWorkers::run(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    if (threads_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i) job(i);
        return;
    }
    std::lock_guard<std::mutex> one(runLock_);
    std::unique_lock<std::mutex> lock(lock_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    wake_.notify_all();
    while (doOne(lock)) {
    }
    done_.wait(lock, [this] { return finished_ == count_; });
    job_ = nullptr;
    count_ = 0;
}

}  // namespace vorn
