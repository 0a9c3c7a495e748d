// DelayedCalls: the queue of delayed calls and the pass that runs the due ones.
#include "platform/scene/DelayedCalls.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Guard.h"

namespace plat {

void DelayedCalls::add(Component& target, std::string name, const Methods::Call& call, double due) {
    calls_.emplace(Key{due, nextOrder_++}, Call{&target, std::move(name), &call});
    ++waiting_[&target];
}

void DelayedCalls::forget(const Component* target, std::size_t calls) {
    auto found = waiting_.find(target);
    if (found != waiting_.end() && (found->second -= std::min(found->second, calls)) == 0)
        waiting_.erase(found);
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
        forget(call.target, 1);
        guarded(call.target, "the delayed call '" + call.name + "'", [&] { (*call.call)(*call.target, {}); });
    }
}

void DelayedCalls::cancel(const Component& target, std::string_view name) {
    if (!waiting_.contains(&target))
        return;
    forget(&target, std::erase_if(calls_, [&](const auto& entry) {
               return entry.second.target == &target && entry.second.name == name;
           }));
}

void DelayedCalls::cancelAll(const Component& target) {
    // Most components have no call waiting, and many are destroyed at once when a list is rebuilt.
    if (!waiting_.contains(&target))
        return;
    std::erase_if(calls_, [&](const auto& entry) { return entry.second.target == &target; });
    waiting_.erase(&target);
}

bool DelayedCalls::pending(const Component& target, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const auto& entry) { return entry.second.target == &target && entry.second.name == name; });
}

} // namespace plat
