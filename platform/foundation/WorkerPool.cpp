#include "platform/foundation/WorkerPool.h"

#include <algorithm>
#include <exception>

#include <pthread.h>

namespace vorn {

WorkerPool& WorkerPool::shared() {
    // Past eight threads a chart's picture is split finer than its shapes
    // are tall, and each band pays again for every shape crossing it; a
    // sheet's rows gain little more, their commit being the main thread's.
    static WorkerPool workers(std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8) - 1);
    return workers;
}

WorkerPool::WorkerPool(std::size_t threads) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool WorkerPool::doOne(std::unique_lock<std::mutex>& lock) {
    if (queued_.empty()) return false;
    const Ticket run = queued_.front();
    const std::size_t index = run->next++;
    if (run->next == run->count) queued_.pop_front();
    // Each thread that takes a job wakes the next while jobs are left, so
    // the thread starting a run pays for one wake, not one per thread.
    if (!queued_.empty()) wake_.notify_one();
    lock.unlock();
    // A job left undone is better than a worker thread gone; what went
    // wrong goes to whoever waits for the run.
    std::string failure;
    try {
        run->job(index);
    } catch (const std::exception& e) {
        failure = e.what();
        if (failure.empty()) failure = "a job failed";
    } catch (...) {
        failure = "a job failed";
    }
    lock.lock();
    if (run->failure.empty()) run->failure = std::move(failure);
    if (++run->finished == run->count) {
        run->complete.store(true, std::memory_order_release);
        done_.notify_all();
    }
    return true;
}

void WorkerPool::work() {
    // Named so that a profile or a debugger tells them from the main thread.
    pthread_setname_np(pthread_self(), "vorn-worker");
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        doOne(lock);
    }
}

std::shared_ptr<WorkerPool::Run> WorkerPool::makeRun(std::size_t count, std::function<void(std::size_t)> job) {
    auto run = std::make_shared<Run>();
    run->job = std::move(job);
    run->count = count;
    if (count == 0) run->complete.store(true, std::memory_order_relaxed);
    return run;
}

void WorkerPool::queue(const std::shared_ptr<Run>& run, std::unique_lock<std::mutex>& lock) {
    queued_.push_back(run);
    lock.unlock();
    // One thread; it wakes the next as it takes its job.
    wake_.notify_one();
}

WorkerPool::Ticket WorkerPool::start(std::size_t count, std::function<void(std::size_t)> job) {
    auto run = makeRun(count, std::move(job));
    if (count == 0) return run;
    std::unique_lock<std::mutex> lock(lock_);
    queue(run, lock);
    return run;
}

WorkerPool::Ticket WorkerPool::tryStart(std::size_t count, std::function<void(std::size_t)> job) {
    // The pool's threads hold the lock only for moments: a few tries get
    // past one that is running, never past one kept from a processor.
    std::unique_lock<std::mutex> lock(lock_, std::defer_lock);
    for (int tries = 0; tries < 64 && !lock.try_lock(); ++tries) {
    }
    if (!lock.owns_lock()) return nullptr;
    auto run = makeRun(count, std::move(job));
    if (count > 0) queue(run, lock);
    return run;
}

std::string WorkerPool::wait(const Ticket& run) {
    if (!run) return {};
    std::unique_lock<std::mutex> lock(lock_);
    while (run->finished < run->count) {
        if (!doOne(lock)) done_.wait(lock, [&] { return run->finished == run->count || !queued_.empty(); });
    }
    return run->failure;
}

bool WorkerPool::done(const Ticket& run) { return !run || run->complete.load(std::memory_order_acquire); }

}  // namespace vorn
