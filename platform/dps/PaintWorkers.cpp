#include "platform/dps/PaintWorkers.h"

#include <algorithm>
#include <exception>

#include <pthread.h>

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
    if (queued_.empty()) return false;
    const Ticket run = queued_.front();
    const std::size_t index = run->next++;
    if (run->next == run->count) queued_.pop_front();
    // Each thread that takes a job wakes the next while jobs are left, so
    // the thread starting a run pays for one wake, not one per thread.
    if (!queued_.empty()) wake_.notify_one();
    lock.unlock();
    // A band left unpainted is better than a painter thread gone; what went
    // wrong goes to whoever waits for the run.
    std::string failure;
    try {
        run->job(index);
    } catch (const std::exception& e) {
        failure = e.what();
        if (failure.empty()) failure = "painting failed";
    } catch (...) {
        failure = "painting failed";
    }
    lock.lock();
    if (run->failure.empty()) run->failure = std::move(failure);
    if (++run->finished == run->count) done_.notify_all();
    return true;
}

void PaintWorkers::work() {
    // Named so that a profile or a debugger tells them from the main thread.
    pthread_setname_np(pthread_self(), "vorn-paint");
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        doOne(lock);
    }
}

PaintWorkers::Ticket PaintWorkers::start(std::size_t count, std::function<void(std::size_t)> job) {
    auto run = std::make_shared<Run>();
    run->job = std::move(job);
    run->count = count;
    if (count == 0) return run;
    {
        std::lock_guard<std::mutex> guard(lock_);
        queued_.push_back(run);
    }
    // One thread; it wakes the next as it takes its job.
    wake_.notify_one();
    return run;
}

std::string PaintWorkers::wait(const Ticket& run) {
    if (!run) return {};
    std::unique_lock<std::mutex> lock(lock_);
    while (run->finished < run->count) {
        if (!doOne(lock)) done_.wait(lock, [&] { return run->finished == run->count || !queued_.empty(); });
    }
    return run->failure;
}

bool PaintWorkers::done(const Ticket& run) {
    if (!run) return true;
    std::lock_guard<std::mutex> lock(lock_);
    return run->finished == run->count;
}

}  // namespace vorn
