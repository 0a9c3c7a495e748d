// FileWriter: one background thread that writes, flushes and renames files for the main thread, so a save costs
// the main thread at most what it takes to hand the text over (or what the text is made from).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreError.h"

namespace plat {

// Writes of the same file coalesce: a write still waiting when a newer one arrives is replaced by it, and only the
// newest one's completion is reported. Reads through DataFolder see the newest text at once, and a direct
// DataFolder write of the same file replaces what waits.
class FileWriter {
public:
    using Done = std::function<void(StoreError)>;
    // A text in pieces that are written one after the other, so a text made on several threads is never joined;
    // a piece may be shared with what made it (a part of a text that a later write uses again).
    using Piece = std::shared_ptr<const std::string>;
    using Pieces = std::vector<Piece>;
    // Makes the text of a write; runs once, on the writer thread or on the thread of a read that comes first.
    using Maker = std::function<Pieces()>;

    // Queues an atomic write of `bytes` to `file`; `done` runs inside a later deliver(), on its caller's thread.
    static void write(const std::filesystem::path& file, std::string bytes, Done done);
    // The same, with the text made off the caller's thread: `make` must read only what it owns.
    static void write(const std::filesystem::path& file, Maker make, Done done);
    static bool isPending(const std::filesystem::path& file);
    // The newest text waiting or being written for `file`, if any.
    static std::optional<std::string> pendingText(const std::filesystem::path& file);
    // Drops a waiting write of `file` and waits for one in progress (a direct write is about to replace it).
    static void cancel(const std::filesystem::path& file);
    // Blocks until every queued write is on disk (or has failed).
    static void flush();
    // Runs the completions of finished writes; the main thread calls it once a frame.
    static void deliver();
};

} // namespace plat
