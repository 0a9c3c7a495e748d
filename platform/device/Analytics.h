// Analytics: where the app's usage events go, one bare name each; a file on the desktop, a recorder in tests.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace plat {

class Analytics {
public:
    virtual ~Analytics() = default;

    // Checks what the service needs; `done` may run on another thread and gets whether it is ready and a status
    // text for the log.
    virtual void checkDependencies(std::function<void(bool ready, std::string status)> done) = 0;
    virtual void logEvent(std::string_view name) = 0;

    // The installed service; nullptr until one is installed, so callers test it first.
    static Analytics* current() { return installed_; }
    static void install(Analytics* analytics) { installed_ = analytics; }

private:
    static inline Analytics* installed_ = nullptr;
};

} // namespace plat
