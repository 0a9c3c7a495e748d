// Diagnostics of the app and the runtime: info, warnings and errors, never shown to the user.
#pragma once
#include <functional>
#include <string_view>

namespace plat {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);

    // Replaces where messages go (stderr by default); an empty sink restores stderr.
    // Tests install a recording sink to assert on diagnostics.
    static void setSink(Sink sink);
};

} // namespace plat
