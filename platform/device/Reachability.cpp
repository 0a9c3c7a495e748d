// Reachability: whether the device reports a network connection; on the desktop, a non-loopback interface is up.
#include "platform/device/Reachability.h"

#include <chrono>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace plat {

namespace {

bool interfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        const bool hasAddress =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
             !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

} // namespace

bool Reachability::reachable() {
    if (pinned_)
        return *pinned_;
    // Callers ask every frame while they wait for a connection; the interfaces are listed at most once a second.
    using Clock = std::chrono::steady_clock;
    static Clock::time_point askedAt;
    static bool answer = false;
    if (const Clock::time_point now = Clock::now();
        askedAt == Clock::time_point() || now - askedAt >= std::chrono::seconds(1)) {
        answer = interfaceUp();
        askedAt = now;
    }
    return answer;
}

} // namespace plat
