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
};

} // namespace plat
