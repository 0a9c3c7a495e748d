// Failed sign-ins counted per key (an account or a client address) over a time window: once a key has failed too
// often, its attempts are refused unchecked until the window has passed. Safe to use from several threads.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace vendrel::cloudserver {

class Throttle {
public:
    Throttle(int limit, std::int64_t windowSeconds) : limit(limit), window(windowSeconds) {}

    bool allows(const std::string& key, std::int64_t now);
    void failed(const std::string& key, std::int64_t now);
    void succeeded(const std::string& key);

private:
    struct Failures {
        int count = 0;
        std::int64_t since = 0;
    };
    static constexpr std::size_t maxKeys = 100000; // past this, expired keys are dropped
    const int limit;
    const std::int64_t window;
    std::mutex mutex;
    std::map<std::string, Failures> failures;
};

} // namespace vendrel::cloudserver
