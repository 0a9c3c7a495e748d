// Log: stderr by default, or the sink a test or the app installed.
#include "platform/scene/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace plat {
namespace {

// Worker threads (the file writer, decoders) log too: one message at a time reaches the sink.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& sink() {
    static Log::Sink installed;
    return installed;
}

void write(LogLevel level, std::string_view message) {
    const std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(level, message);
        return;
    }
    static constexpr const char* prefixes[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", prefixes[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

} // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }
void Log::setSink(Sink s) {
    const std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

} // namespace plat
