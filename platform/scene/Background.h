// Background: work run on a thread of its own that a routine awaits, resuming on the main thread when it is done.
#pragma once
#include <chrono>
#include <future>
#include <utility>

namespace plat {

template <class T>
class Background {
public:
    template <class Work>
    explicit Background(Work work) : result_(std::async(std::launch::async, std::move(work))) {}

    bool isDone() const { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // The work's result; once, after isDone().
    T take() { return result_.get(); }

private:
    std::future<T> result_;
};

} // namespace plat
