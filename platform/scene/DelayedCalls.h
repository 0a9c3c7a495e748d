// DelayedCalls: methods called by name after a delay, run in due order and, at the same due time, first in first out.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/MethodTable.h"

namespace plat {

class DelayedCalls {
public:
    void add(Component& target, std::string name, const Methods::Call& call, double due);
    // Runs the calls due by `now` that were made before this pass began.
    void runDue(double now);
    void cancel(const Component& target, std::string_view name);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view name) const;
    void clear() {
        calls_.clear();
        waiting_.clear();
    }

private:
    struct Key {
        double due;
        std::uint64_t order;
        auto operator<=>(const Key&) const = default;
    };
    struct Call {
        Component* target;
        std::string name;
        const Methods::Call* call;
    };
    void forget(const Component* target, std::size_t calls);

    std::map<Key, Call> calls_;
    std::unordered_map<const Component*, std::size_t> waiting_; // how many calls each target has in calls_
    std::uint64_t nextOrder_ = 0;
};

} // namespace plat
