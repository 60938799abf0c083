// Typed synchronous signals: listeners run in registration order, over a snapshot.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace signals {

// Identity of one registration. Two registrations with the same identity are one.
// Owner is the object the handler belongs to; handler distinguishes the owner's handlers
// (a member function pointer's bytes, or a token counter for lambdas).
struct ListenerId {
    const void* owner = nullptr;
    std::uint64_t handler[2] = {0, 0};
    bool operator==(const ListenerId& o) const {
        return owner == o.owner && handler[0] == o.handler[0] && handler[1] == o.handler[1];
    }
};

// Handed out by add(fn) so a lambda registration can be removed later.
using Token = ListenerId;

namespace detail {
std::uint64_t nextTokenNumber();

template <class M>
ListenerId memberId(const void* obj, M method) {
    ListenerId id;
    id.owner = obj;
    static_assert(sizeof(M) <= sizeof(id.handler), "member pointer too large");
    std::memcpy(id.handler, &method, sizeof(M));
    return id;
}
}  // namespace detail

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    // Member handlers: identity is (object, method). A shared_ptr keeps the listener alive
    // while it is registered; a raw pointer is for objects that outlive the signal.
    template <class T>
    void add(const std::shared_ptr<T>& obj, void (T::*method)(Args...)) {
        insert(detail::memberId(obj.get(), method), bindShared(obj, method), obj, false);
    }
    template <class T>
    void addOnce(const std::shared_ptr<T>& obj, void (T::*method)(Args...)) {
        insert(detail::memberId(obj.get(), method), bindShared(obj, method), obj, true);
    }
    template <class T>
    void add(T* obj, void (T::*method)(Args...)) {
        insert(detail::memberId(obj, method), [obj, method](Args... a) { (obj->*method)(a...); }, nullptr,
               false);
    }
    template <class T>
    void addOnce(T* obj, void (T::*method)(Args...)) {
        insert(detail::memberId(obj, method), [obj, method](Args... a) { (obj->*method)(a...); }, nullptr,
               true);
    }
    template <class T>
    void remove(const T* obj, void (T::*method)(Args...)) {
        removeId(detail::memberId(obj, method));
    }
    template <class T>
    void remove(const std::shared_ptr<T>& obj, void (T::*method)(Args...)) {
        removeId(detail::memberId(obj.get(), method));
    }

    // Lambda handlers: identity is the returned token, optionally tagged with an owner so that
    // removeOwner drops them together.
    Token add(Fn fn, const void* owner = nullptr) { return addFn(std::move(fn), owner, false); }
    Token addOnce(Fn fn, const void* owner = nullptr) { return addFn(std::move(fn), owner, true); }
    void remove(const Token& token) { removeId(token); }

    // Every registration whose owner is `owner`.
    void removeOwner(const void* owner) {
        for (auto& l : _listeners)
            if (l->id.owner == owner) l->alive = false;
        compact();
    }
    void removeAll() {
        for (auto& l : _listeners) l->alive = false;
        _listeners.clear();
    }

    bool has(const Token& id) const {
        for (auto& l : _listeners)
            if (l->alive && l->id == id) return true;
        return false;
    }
    template <class T>
    bool has(const T* obj, void (T::*method)(Args...)) const {
        return has(detail::memberId(obj, method));
    }
    std::size_t numListeners() const { return _listeners.size(); }
    // Registrations whose owner is `owner`.
    std::size_t numListenersOf(const void* owner) const {
        std::size_t n = 0;
        for (auto& l : _listeners) n += l->alive && l->id.owner == owner;
        return n;
    }

    // Calls every listener registered when the dispatch began, in order. A listener removed
    // during the dispatch is not called after its removal; one added is not called by it.
    void dispatch(Args... args) {
        dispatchWhile(args..., [] { return true; });
    }
    // As dispatch, but stops before the next listener once `goOn` answers false (named events
    // use it for stopImmediatePropagation).
    template <class Pred>
    void dispatchWhile(Args... args, Pred goOn) {
        if (_listeners.empty()) return;
        auto snapshot = _listeners;
        for (auto& l : snapshot) {
            if (!goOn()) return;
            if (!l->alive) continue;
            if (l->once) {
                l->alive = false;
                compact();
            }
            l->fn(args...);  // the snapshot keeps the closure alive if the handler removes itself
        }
    }

private:
    struct Listener {
        ListenerId id;
        Fn fn;
        std::shared_ptr<void> keepAlive;
        bool once = false;
        bool alive = true;
    };

    template <class T>
    static Fn bindShared(const std::shared_ptr<T>& obj, void (T::*method)(Args...)) {
        T* raw = obj.get();
        return [raw, method](Args... a) { (raw->*method)(a...); };
    }

    Token addFn(Fn fn, const void* owner, bool once) {
        ListenerId id;
        id.owner = owner;
        id.handler[0] = detail::nextTokenNumber();
        id.handler[1] = ~std::uint64_t(0);  // never equal to a member pointer's second word pattern
        insert(id, std::move(fn), nullptr, once);
        return id;
    }

    void insert(const ListenerId& id, Fn fn, std::shared_ptr<void> keep, bool once) {
        for (auto& l : _listeners)
            if (l->alive && l->id == id) return;  // already registered: stays one registration
        auto l = std::make_shared<Listener>();
        l->id = id;
        l->fn = std::move(fn);
        l->keepAlive = std::move(keep);
        l->once = once;
        _listeners.push_back(std::move(l));
    }

    void removeId(const ListenerId& id) {
        for (auto& l : _listeners)
            if (l->id == id) l->alive = false;
        compact();
    }

    void compact() {
        std::erase_if(_listeners, [](const std::shared_ptr<Listener>& l) { return !l->alive; });
    }

    std::vector<std::shared_ptr<Listener>> _listeners;
};

}  // namespace signals
