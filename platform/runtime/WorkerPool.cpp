// The worker threads behind the loaders' decoding.
#include "runtime/WorkerPool.h"

#include <algorithm>

#include "runtime/Guard.h"

namespace runtime {

WorkerPool::WorkerPool(unsigned threads)
    : _limit(threads ? threads : std::max(2u, std::thread::hardware_concurrency())) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void WorkerPool::run(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back(std::move(job));
    // Waiting jobs beyond the idle threads get threads of their own, so they start together.
    if (_jobs.size() > _idle && _threads.size() < _limit) _threads.emplace_back([this] { work(); });
    else _wake.notify_one();
}

void WorkerPool::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        ++_idle;
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        --_idle;
        // Jobs not yet begun at the end are dropped with the pool; running ones finish.
        if (_stopping) return;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        guard("WorkerPool: a job", job);
        job = nullptr;
        lock.lock();
    }
}

}  // namespace runtime
