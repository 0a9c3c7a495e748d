// MethodTable<T>: the methods a component class lists once to be reachable by name (delayed calls, messages,
// native answers), each taking nothing or one string.
#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

class Component;

// The type-independent side of a table, as the runtime looks names up in it.
class Methods {
public:
    using Call = std::function<void(Component&, const std::string&)>;

    const Call* find(std::string_view name) const {
        for (const auto& [entryName, call] : entries_)
            if (entryName == name)
                return &call;
        return nullptr;
    }

protected:
    std::vector<std::pair<std::string, Call>> entries_;
};

template <class T> class MethodTable : public Methods {
public:
    template <class U, class R>
    requires std::derived_from<T, U>
    void add(std::string name, R (U::*method)()) {
        entries_.emplace_back(std::move(name),
                              [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); });
    }

    template <class U, class R, class A>
    requires std::derived_from<T, U> && std::same_as<std::remove_cvref_t<A>, std::string>
    void add(std::string name, R (U::*method)(A)) {
        entries_.emplace_back(std::move(name),
                              [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); });
    }
};

// The table of T, built once from T::methods; nullptr when T lists no methods.
template <class T> const Methods* methodTableOf() {
    if constexpr (requires(MethodTable<T> & table) { T::methods(table); }) {
        static const MethodTable<T> table = [] {
            MethodTable<T> t;
            T::methods(t);
            return t;
        }();
        return &table;
    } else {
        return nullptr;
    }
}

} // namespace plat
