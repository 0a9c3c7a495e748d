// DelayedCalls: methods called by name after a delay, run in due order and, at the same due time, first in first out.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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
    void clear() { calls_.clear(); }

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
    std::map<Key, Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace plat
