// DelayedCalls: the queue of delayed calls and the pass that runs the due ones.
#include "platform/scene/DelayedCalls.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Guard.h"

namespace plat {

void DelayedCalls::add(Component& target, std::string name, const Methods::Call& call, double due) {
    calls_.emplace(Key{due, nextOrder_++}, Call{&target, std::move(name), &call});
}

void DelayedCalls::runDue(double now) {
    // A call may add or cancel others, so each round looks the next one up afresh.
    const std::uint64_t before = nextOrder_;
    for (;;) {
        auto it = calls_.begin();
        while (it != calls_.end() && it->first.due <= now && it->first.order >= before)
            ++it;
        if (it == calls_.end() || it->first.due > now)
            return;
        Call call = std::move(it->second);
        calls_.erase(it);
        guarded(call.target, "the delayed call '" + call.name + "'", [&] { (*call.call)(*call.target, {}); });
    }
}

void DelayedCalls::cancel(const Component& target, std::string_view name) {
    std::erase_if(calls_,
                  [&](const auto& entry) { return entry.second.target == &target && entry.second.name == name; });
}

void DelayedCalls::cancelAll(const Component& target) {
    std::erase_if(calls_, [&](const auto& entry) { return entry.second.target == &target; });
}

bool DelayedCalls::pending(const Component& target, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const auto& entry) { return entry.second.target == &target && entry.second.name == name; });
}

} // namespace plat
