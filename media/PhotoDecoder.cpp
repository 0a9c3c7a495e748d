// PhotoDecoder: a small pool of worker threads with one queue of decodes, started at first use.
#include "media/PhotoDecoder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "media/FileBrowserImageLoader.h"
#include "platform/media/ImageCodec.h"
#include "platform/scene/Log.h"
#include "platform/store/DataFolder.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

// Limiting the side before the cast keeps a very flat photo from getting height 0. At width 512, a
// 10000x10 photo works out at 0.512 and gets 1, while a 100x10000 photo works out at 51200 and
// gets maxSide, 4096.
int clampSide(float side) {
    return int(std::max(1.f, std::min(side, float(FileBrowserImageLoader::maxSide))));
}

class Pool {
public:
    Pool() {
        // A screen of thumbnails is decoded in one round where the machine has the cores; one is left to the
        // main thread.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        // hardware_concurrency may return 0 when it cannot tell; the floor of 2 still gives one
        // worker. 8 cores give 7 workers, 32 give 16.
        for (unsigned i = 0; i < std::min(16u, cores - 1); ++i)
            workers_.emplace_back([this](std::stop_token stop) { run(stop); });
    }
    ~Pool() {
        for (std::jthread& worker : workers_)
            worker.request_stop();
        wake_.notify_all();
    }
    void push(std::shared_ptr<PhotoDecoder::Job> job) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            // Raised under the same lock as the push, so waitUntilIdle cannot miss a job that is
            // already queued.
            ++unfinished_;
        }
        wake_.notify_one();
    }
    bool waitUntilIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, limit, [this] { return unfinished_ == 0; });
    }

private:
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    int unfinished_ = 0; // queued or being decoded
    std::deque<std::shared_ptr<PhotoDecoder::Job>> queue_;
    std::vector<std::jthread> workers_; // last, so the threads stop before the queue goes
};

} // namespace

void Pool::run(std::stop_token stop) {
    // Below the main thread, so a burst of decodes never takes a frame's time from it.
    if (setpriority(PRIO_PROCESS, id_t(gettid()), 10) != 0)
        plat::Log::info("photo decoders run at normal priority");
    for (;;) {
        std::shared_ptr<PhotoDecoder::Job> job;
        {
            std::unique_lock lock(mutex_);
            // After a stop request this still returns true while jobs are queued, so a worker
            // leaves only once the queue is empty.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }))
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // A cancelled job skips the decode but is still marked ready and counted off, so nobody
        // polling it waits forever.
        if (!job->cancelled)
            job->pixels = PhotoDecoder::decodeScaled(job->file, job->width);
        // Stored after pixels is written, with release order, so a thread that sees ready set may
        // read pixels without the lock. It also precedes the count below, so jobs are ready by the
        // time the pool reports idle.
        job->ready.store(true, std::memory_order_release);
        {
            const std::lock_guard lock(mutex_);
            --unfinished_;
        }
        idle_.notify_all();
    }
}

static Pool& pool() {
    static Pool instance;
    return instance;
}

bool PhotoDecoder::waitUntilIdle(std::chrono::milliseconds limit) {
    return pool().waitUntilIdle(limit);
}

std::shared_ptr<PhotoDecoder::Job> PhotoDecoder::decode(fs::path file, int width) {
    auto job = std::make_shared<Job>();
    job->file = std::move(file);
    job->width = width;
    // The fields are filled in before the push because a worker may take the job at once.
    pool().push(job);
    return job;
}

std::optional<plat::Pixels> PhotoDecoder::decodeScaled(const fs::path& file, int width) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    const plat::ImageCodec::Limits limits;
    // The size is checked before the read, so an oversized file never reaches memory.
    if (const auto bytes = fs::file_size(file, ec); ec || bytes > limits.maxBytes) {
        plat::Log::warning("photo " + file.filename().string() + " is too large to read");
        return std::nullopt;
    }
    const std::optional<std::string> bytes = plat::DataFolder::readFile(file);
    std::optional<plat::Pixels> decoded = bytes ? plat::ImageCodec::decode(*bytes, limits) : std::nullopt;
    if (!decoded)
        return std::nullopt;
    const int newWidth = clampSide(float(width));
    // The height follows the width already clamped: 4000x3000 at 512 gives 384.
    const int newHeight = clampSide(float(newWidth) / float(decoded->width) * float(decoded->height));
    return decoded->resized(newWidth, newHeight);
}

} // namespace vendrel
