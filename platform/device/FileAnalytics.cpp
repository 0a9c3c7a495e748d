// FileAnalytics: the desktop's analytics service, appending each event as one JSON line to a local file.
#include "platform/device/FileAnalytics.h"

#include <charconv>
#include <chrono>
#include <fstream>

#include "platform/scene/Clock.h"
#include "platform/scene/Log.h"

namespace plat {

namespace {

// Event names are the app's own, but may hold blanks, colons and, from an advertiser, anything else.
std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

} // namespace

void FileAnalytics::checkDependencies(std::function<void(bool ready, std::string status)> done) {
    if (done)
        done(true, "Available");
}

void FileAnalytics::logEvent(std::string_view name) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::current().utcNow().time_since_epoch()).count();
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, seconds).ptr;
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << "{\"event\":" << quoted(name) << ",\"time\":" << std::string_view(number, std::size_t(end - number))
        << "}\n";
    out.flush();
    if (!out)
        Log::warning("Could not append an analytics event to " + file_.string());
}

} // namespace plat
