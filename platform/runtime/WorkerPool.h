// A few threads for work that must not hold up the game thread (decoding pictures). Jobs start
// at once while a thread is free, all at once up to the machine's cores; results go back to the
// game thread through the completion queue, never from here. The pool's end waits for its jobs.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

class WorkerPool {
public:
    // At most `threads` jobs run together; 0: one per core (at least two).
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Safe from any thread. Threads are started as jobs come, up to the limit.
    void run(std::function<void()> job);

private:
    void work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    unsigned _limit;
    unsigned _idle = 0;
    bool _stopping = false;
};

}  // namespace runtime
