// Event<Args...>: a multicast event whose handlers run in subscription order over a snapshot of the list.
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Guard.h"
#include "platform/scene/Object.h"

namespace plat {

template <class... Args> class Event {
public:
    // Names one callable subscription for unsubscribe; 0 is never handed out.
    using Token = std::uint64_t;

    // A member handler (the method may be a base class's); when `target` is a scene object or component, the
    // subscription ends with it.
    template <class C, class M>
    requires std::derived_from<C, M>
    void subscribe(C* target, void (M::*method)(Args...)) {
        M* object = target;
        Handler handler;
        handler.call = [object, method](Args... args) { (object->*method)(args...); };
        handler.member = std::make_shared<MemberOf<M>>(object, method);
        if constexpr (std::derived_from<C, Object>)
            handler.owner = static_cast<const Object*>(target)->handleId();
        append(std::move(handler));
    }

    // Removes one subscription of this member handler (the earliest), if any.
    template <class C, class M>
    requires std::derived_from<C, M>
    void unsubscribe(C* target, void (M::*method)(Args...)) {
        const MemberOf<M> key(target, method);
        removeFirst([&](const Handler& h) { return h.member && h.member->same(key); });
    }

    template <class F>
    requires std::invocable<F&, Args...> Token subscribe(F&& handler) {
        return subscribeCallable(std::function<void(Args...)>(std::forward<F>(handler)), {});
    }

    // A callable whose subscription belongs to `owner` and ends when the owner is destroyed.
    template <class F>
    requires std::invocable<F&, Args...> Token subscribe(const Object* owner, F&& handler) {
        return subscribeCallable(std::function<void(Args...)>(std::forward<F>(handler)),
                                 owner ? owner->handleId() : Object::Id{});
    }

    void unsubscribe(Token token) {
        if (token != 0)
            removeFirst([&](const Handler& h) { return h.token == token; });
    }

    // Handlers added or removed while this runs take effect from the next raise; handlers whose owner is destroyed
    // meanwhile are skipped.
    void raise(Args... args) const {
        const std::shared_ptr<const List> list = handlers_;
        if (!list)
            return;
        for (const Handler& handler : *list) {
            if (!handler.live())
                continue;
            guarded(Object::lookup(handler.owner), "an event handler", [&] { handler.call(args...); });
        }
    }

    bool hasListeners() const {
        if (!handlers_)
            return false;
        for (const Handler& handler : *handlers_)
            if (handler.live())
                return true;
        return false;
    }

    void clear() { handlers_.reset(); }

private:
    struct MemberKey {
        virtual ~MemberKey() = default;
        virtual bool same(const MemberKey& other) const = 0;
    };
    template <class C> struct MemberOf final : MemberKey {
        MemberOf(C* t, void (C::*m)(Args...)) : target(t), method(m) {}
        bool same(const MemberKey& other) const override {
            const auto* key = dynamic_cast<const MemberOf*>(&other);
            return key && key->target == target && key->method == method;
        }
        C* target;
        void (C::*method)(Args...);
    };
    struct Handler {
        std::function<void(Args...)> call;
        std::shared_ptr<const MemberKey> member; // identity of a member handler
        Token token = 0;                         // identity of a callable
        Object::Id owner;                        // none: lives until unsubscribed
        bool live() const { return owner.slot == Object::Id::none || Object::lookup(owner); }
    };
    using List = std::vector<Handler>;

    Token subscribeCallable(std::function<void(Args...)> call, Object::Id owner) {
        Handler handler;
        handler.call = std::move(call);
        handler.token = ++lastToken_;
        handler.owner = owner;
        append(std::move(handler));
        return lastToken_;
    }

    // The list is never changed in place: a raise in progress keeps iterating the list it started with.
    // Copies drop the handlers of destroyed owners, so an event outliving many scenes does not grow.
    List liveCopy() const {
        List copy;
        if (handlers_) {
            copy.reserve(handlers_->size() + 1);
            for (const Handler& handler : *handlers_)
                if (handler.live())
                    copy.push_back(handler);
        }
        return copy;
    }

    void append(Handler handler) {
        List copy = liveCopy();
        copy.push_back(std::move(handler));
        handlers_ = std::make_shared<const List>(std::move(copy));
    }

    template <class Match> void removeFirst(Match match) {
        List copy = liveCopy();
        for (auto it = copy.begin(); it != copy.end(); ++it) {
            if (match(*it)) {
                copy.erase(it);
                handlers_ = copy.empty() ? nullptr : std::make_shared<const List>(std::move(copy));
                return;
            }
        }
    }

    std::shared_ptr<const List> handlers_;
    Token lastToken_ = 0;
};

} // namespace plat
