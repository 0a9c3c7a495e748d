#include "tools/cloud-server/GrowingPool.h"

#include <algorithm>
#include <system_error>

namespace vendrel::cloudserver {

GrowingPool::GrowingPool(std::size_t maxWorkers) : maxWorkers(std::max<std::size_t>(maxWorkers, 1)) {}

GrowingPool::~GrowingPool() {
    shutdown();
}

void GrowingPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        if (jobs.size() > free && workers.size() < maxWorkers) {
            try {
                workers.emplace_back(&GrowingPool::work, this);
                ++free;
            } catch (const std::system_error&) {
                // No thread to be had just now: the job waits for one of the workers there are.
            }
        }
    }
    wake.notify_one();
}

void GrowingPool::shutdown() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // Jobs are queued and the pool shut down by the one listening thread, so no worker is added during the joins.
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}

void GrowingPool::work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty())
            return; // stopping, and nothing is left to do
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        --free;
        lock.unlock();
        job();
        lock.lock();
        ++free;
    }
}

} // namespace vendrel::cloudserver
