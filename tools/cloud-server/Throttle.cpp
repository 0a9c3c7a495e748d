// Throttle: failures per key inside a window.
#include "tools/cloud-server/Throttle.h"

namespace vendrel::cloudserver {

// Counts failures per key under one mutex: failed() opens or extends a window, allows() refuses
// once the count reaches the limit, and succeeded() forgets the key.
bool Throttle::allows(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex);
    const auto it = failures.find(key);
    if (it == failures.end())
        return true;
    if (now - it->second.since >= window) {
        failures.erase(it);
        return true;
    }
    return it->second.count < limit;
}

void Throttle::failed(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex);
    if (failures.size() >= maxKeys)
        std::erase_if(failures, [&](const auto& entry) { return now - entry.second.since >= window; });
    Failures& f = failures[key];
    // The window runs from its first failure, and later failures don't extend it. A new or expired
    // key restarts at 0, so the increment makes it 1.
    if (f.count == 0 || now - f.since >= window)
        f = {0, now};
    ++f.count;
}

void Throttle::succeeded(const std::string& key) {
    std::lock_guard lock(mutex);
    failures.erase(key);
}

} // namespace vendrel::cloudserver
