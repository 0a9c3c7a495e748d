// The test web service's workers: a pool for httplib that starts empty and adds a worker whenever a job finds none
// free, up to a bound; jobs beyond the bound wait in the order they came. Workers stay until the pool shuts down, so
// what a worker sets up for itself (its database connection) lives as long as it does.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace vendrel::cloudserver {

class GrowingPool : public httplib::TaskQueue {
public:
    explicit GrowingPool(std::size_t maxWorkers);
    ~GrowingPool() override;
    GrowingPool(const GrowingPool&) = delete;
    GrowingPool& operator=(const GrowingPool&) = delete;

    void enqueue(std::function<void()> job) override;
    void shutdown() override; // runs the jobs still waiting, then joins every worker

private:
    void work();

    const std::size_t maxWorkers;
    std::mutex mutex; // guards the fields below
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> workers;
    std::size_t free = 0; // workers not running a job, including those still starting
    bool stopping = false;
};

} // namespace vendrel::cloudserver
