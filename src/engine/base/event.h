#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/ref.h"

namespace kvr::engine {

/// One entry of an event's list.
struct Listener {
    virtual ~Listener() = default;
    bool IsLive() const { return !removed && (owner.InstanceID() == 0 || owner); }

    AnyRef owner;
    std::any method;
    bool removed = false;
};

/// Keeps a listener on its event, and takes it off when dropped. It may outlive the event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    explicit operator bool() const { return cancel != nullptr; }
    void Reset();

private:
    std::function<void()> cancel;
};

/// A listener that comes from scene data: a described operation of an object, with a fixed argument or none.
struct WiredCall {
    AnyRef target;
    std::string operation;
    std::any argument;
};

/// The untyped half of `Event`.
class EventBase {
public:
    EventBase() = default;
    /// Copies the wiring; listeners added by code stay with the original.
    EventBase(const EventBase& other) : wired(other.wired) {}
    EventBase& operator=(const EventBase& other);

    /// Removes the listeners added by code; the wired ones stay.
    void RemoveAll();
    /// Removes every listener of one owner.
    void RemoveAll(const Tracked* owner);
    bool HasListeners() const;

    /// Called before the listeners added by code.
    std::vector<WiredCall> wired;

protected:
    using List = std::vector<std::shared_ptr<Listener>>;

    void add(std::shared_ptr<Listener> listener);
    Subscription subscribe(std::shared_ptr<Listener> listener);
    Listener* find(const AnyRef& owner, const std::function<bool(const std::any&)>& isMethod) const;
    static void callWired(const std::vector<WiredCall>& calls, const std::any& argument);

    /// Replaced, never changed, so that a raise walks the list as it was when the raise began.
    std::shared_ptr<const List> listeners;
};

/// The one event. Listeners run oldest first, on the main thread; an exception from one leaves `Raise`.
/// One removed during a raise is not called, and one added during it waits for the next.
template <class... Args>
class Event : public EventBase {
public:
    /// Listens until removed or until the owner ends. The method takes all the arguments, or none.
    /// Adding the same pair again does nothing.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(Owner* owner, Method method) {
        if (findMethod(owner, method)) return;
        auto listener = make([owner, method]([[maybe_unused]] Args... args) {
            if constexpr (std::invocable<Method, Owner*, Args&...>) {
                (owner->*method)(args...);
            } else {
                (owner->*method)();
            }
        });
        listener->owner = Ref<Owner>(owner);
        listener->method = method;
        add(std::move(listener));
    }

    /// Listens until the owner ends, or until `RemoveAll`.
    void Add(const Tracked* owner, std::function<void(Args...)> callback) {
        auto listener = make(std::move(callback));
        listener->owner = owner;
        add(std::move(listener));
    }

    template <class Owner, class Method>
    void Remove(Owner* owner, Method method) {
        if (Listener* listener = findMethod(owner, method)) listener->removed = true;
    }

    /// Listens for as long as the answer is kept.
    Subscription Subscribe(std::function<void(Args...)> callback) { return subscribe(make(std::move(callback))); }

    void Raise(Args... args) const {
        // A listener may destroy the event, so nothing of it is read once the first has run.
        const std::shared_ptr<const List> snapshot = listeners;
        if (!wired.empty()) callWired(std::vector(wired), first(args...));
        if (snapshot) forEach(*snapshot, [&](Typed& listener) { listener.call(args...); });
    }

    /// Like `Raise`, but an exception goes to `onError` (as the current one) and the other listeners still run.
    void RaiseGuarded(void (*onError)(), Args... args) const {
        if (const std::shared_ptr<const List> snapshot = listeners) {
            forEach(*snapshot, [&](Typed& listener) {
                try {
                    listener.call(args...);
                } catch (...) {
                    onError();
                }
            });
        }
    }

private:
    struct Typed : Listener {
        std::function<void(Args...)> call;
    };

    static std::shared_ptr<Typed> make(std::function<void(Args...)> call) {
        auto listener = std::make_shared<Typed>();
        listener->call = std::move(call);
        return listener;
    }

    static void forEach(const List& list, auto visit) {
        for (const auto& listener : list) {
            if (listener->IsLive()) visit(static_cast<Typed&>(*listener));
        }
    }

    template <class Owner, class Method>
    Listener* findMethod(Owner* owner, Method method) const {
        return find(Ref<Owner>(owner), [method](const std::any& other) {
            const auto* same = std::any_cast<Method>(&other);
            return same && *same == method;
        });
    }

    static std::any first() { return {}; }
    template <class First, class... Rest>
    static std::any first(const First& argument, const Rest&...) {
        if constexpr (std::is_base_of_v<AnyRef, First>) {
            return AnyRef(argument);
        } else if constexpr (std::is_copy_constructible_v<First>) {
            return argument;
        } else {
            return {};
        }
    }
};

}  // namespace kvr::engine
