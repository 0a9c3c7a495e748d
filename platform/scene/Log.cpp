// Log: stderr by default, or the sink a test or the app installed.
#include "platform/scene/Log.h"

#include <cstdio>
#include <utility>

namespace plat {
namespace {

Log::Sink& sink() {
    static Log::Sink installed;
    return installed;
}

void write(LogLevel level, std::string_view message) {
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
void Log::setSink(Sink s) { sink() = std::move(s); }

} // namespace plat
