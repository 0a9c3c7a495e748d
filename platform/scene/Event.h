// Event<Args...>: a multicast event whose handlers run in subscription order over a snapshot of the list.
#pragma once
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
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
        handler.member = MemberKey::of(object, method);
        if constexpr (std::derived_from<C, Object>)
            handler.owner = static_cast<const Object*>(target)->handleId();
        handler.token = ++lastToken_;
        append(std::move(handler));
    }

    // Removes one subscription of this member handler (the earliest), if any. A destroyed target's subscriptions
    // ended with it, so its removal (the usual call from onDestroy) costs no search.
    template <class C, class M>
    requires std::derived_from<C, M>
    void unsubscribe(C* target, void (M::*method)(Args...)) {
        if constexpr (std::derived_from<C, Object>) {
            if (!Object::lookup(static_cast<const Object*>(target)->handleId())) {
                dropDeadLater();
                return;
            }
        }
        const MemberKey key = MemberKey::of(static_cast<M*>(target), method);
        removeFirst([&](const Handler& h) { return h.member == key; });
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
        if (token == 0 || !handlers_)
            return;
        // Tokens grow with every subscription and the list keeps that order, so the handler is found by halving.
        List& list = writable();
        auto found =
            std::lower_bound(list.begin(), list.end(), token, [](const Handler& h, Token t) { return h.token < t; });
        if (found != list.end() && found->token == token)
            list.erase(found);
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
    // A member handler's identity: its target, the class whose method it is and the method pointer's bytes.
    struct MemberKey {
        const void* target = nullptr;
        const void* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        friend bool operator==(const MemberKey&, const MemberKey&) = default;

        template <class M> static MemberKey of(M* target, void (M::*method)(Args...)) {
            static_assert(sizeof method <= sizeof(MemberKey::method));
            MemberKey key;
            key.target = target;
            key.type = &typeTag<M>;
            std::memcpy(key.method.data(), &method, sizeof method);
            return key;
        }
    };
    template <class M> static inline const char typeTag = 0;

    struct Handler {
        std::function<void(Args...)> call;
        MemberKey member; // empty for a callable
        Token token = 0;  // grows with every subscription
        Object::Id owner; // none: lives until unsubscribed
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

    // A raise in progress keeps iterating the list it started with, so a change made meanwhile goes to a copy.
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

    // A raise in progress holds the list too; only then is it copied, so subscribing many handlers stays linear.
    List& writable() {
        if (!handlers_)
            handlers_ = std::make_shared<List>();
        else if (handlers_.use_count() > 1)
            handlers_ = std::make_shared<List>(liveCopy());
        return *handlers_;
    }

    void append(Handler handler) {
        List& list = writable();
        if (list.size() == list.capacity()) // before growing, drop the handlers of destroyed owners
            std::erase_if(list, [](const Handler& h) { return !h.live(); });
        list.push_back(std::move(handler));
    }

    // Handlers of destroyed owners are dropped once they are half the list, so destroying N subscribers costs
    // O(N) in all.
    void dropDeadLater() {
        if (!handlers_ || ++dead_ <= handlers_->size() / 2)
            return;
        dead_ = 0;
        std::erase_if(writable(), [](const Handler& h) { return !h.live(); });
    }

    template <class Match> void removeFirst(Match match) {
        if (!handlers_)
            return;
        List& list = writable();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (match(*it)) {
                list.erase(it);
                return;
            }
        }
    }

    std::shared_ptr<List> handlers_;
    Token lastToken_ = 0;
    std::size_t dead_ = 0; // unsubscribes of destroyed owners since the last drop
};

} // namespace plat
