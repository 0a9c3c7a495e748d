// Reachability: whether the device reports a network connection; on the desktop, a non-loopback interface is up.
#pragma once
#include <optional>

namespace plat {

class Reachability {
public:
    // Only the device's report: nothing is sent to find out.
    static bool reachable();
    // Tests pin the answer; nullopt asks the system again.
    static void set(std::optional<bool> answer) { pinned_ = answer; }

private:
    static inline std::optional<bool> pinned_;
};

} // namespace plat
