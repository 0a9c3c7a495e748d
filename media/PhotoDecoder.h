// PhotoDecoder: decodes and scales photo files on worker threads, so lists of thumbnails never hold up a frame.
#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/media/Pixels.h"

namespace vendrel {

class PhotoDecoder {
public:
    // One queued decode. The main thread polls `ready` and then reads `pixels`; `cancelled` skips it when it has
    // not started yet.
    struct Job {
        std::filesystem::path file;
        int width = 0;
        std::optional<plat::Pixels> pixels; // valid once ready: the photo at that width, or nullopt
        std::atomic<bool> ready = false, cancelled = false;
    };

    // Queues the decode of `file` scaled to `width` (height following its shape); jobs run in the order queued.
    static std::shared_ptr<Job> decode(std::filesystem::path file, int width);

    // Waits until every queued decode is done, at most `limit`; false when some were still running. For headless
    // runs, whose frames take no time, so a scripted step sees what a person would see a moment later.
    static bool waitUntilIdle(std::chrono::milliseconds limit);

    // The photo decoded and scaled to `width` on the calling thread; nullopt when it cannot be read.
    static std::optional<plat::Pixels> decodeScaled(const std::filesystem::path& file, int width);
};

} // namespace vendrel
