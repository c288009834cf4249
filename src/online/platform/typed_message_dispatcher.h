#pragma once

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/base/ref.h"
#include "engine/routines/routine.h"
#include "online/platform/platform_messages.h"

namespace kvr::online {

/// A handler of the messages of class `T`: a member function of an owner. Two are equal when owner and member are, so
/// that adding one again does nothing. An owner that is `engine::Tracked` ends the handler when it ends; any other
/// owner removes it before it goes.
template <class T>
class TypedHandler {
public:
    template <class Owner>
    TypedHandler(Owner* owner, void (Owner::*method)(const std::shared_ptr<T>&))
        : target(owner),
          member(method),
          call([owner, method](const std::shared_ptr<T>& message) { (owner->*method)(message); }),
          sameMember([](const std::any& a, const std::any& b) {
              const auto* other = std::any_cast<decltype(method)>(&b);
              return other && *other == std::any_cast<decltype(method)>(a);
          }) {
        if constexpr (std::is_convertible_v<Owner*, const engine::Tracked*>) {
            life = owner;
            tracked = true;
        }
    }

    bool operator==(const TypedHandler& other) const {
        return target == other.target && sameMember(member, other.member);
    }
    bool IsLive() const { return !tracked || static_cast<bool>(life); }
    void operator()(const std::shared_ptr<T>& message) const { call(message); }

private:
    const void* target;
    std::any member;
    std::function<void(const std::shared_ptr<T>&)> call;
    bool (*sameMember)(const std::any&, const std::any&);
    engine::AnyRef life;
    bool tracked = false;
};

/// The handlers of one message class, in the order they were added.
class HandlerCollectionBase {
public:
    virtual ~HandlerCollectionBase() = default;
    /// Stops at the first handler that throws, and lets the exception go on.
    virtual void Invoke(const TypedMessagePtr& message) const = 0;
    virtual void Dispose() = 0;
};

template <class T>
class HandlerCollection final : public HandlerCollectionBase {
public:
    void Add(TypedHandler<T> handler) {
        if (std::ranges::find(handlers, handler) == handlers.end()) handlers.push_back(std::move(handler));
    }
    void Remove(const TypedHandler<T>& handler) { std::erase(handlers, handler); }

    void Invoke(const TypedMessagePtr& message) const override {
        const std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(message);
        if (!typed) throw engine::InvalidCastException("The message is no " + engine::TypeOf<T>().fullName + ".");
        // Handlers may add, remove and dispose; one added now waits for the next message, one removed is not called.
        for (const TypedHandler<T>& handler : std::vector(handlers)) {
            if (disposed) return;
            if (handler.IsLive() && std::ranges::find(handlers, handler) != handlers.end()) handler(typed);
        }
    }
    void Dispose() override {
        disposed = true;
        handlers.clear();
    }

private:
    std::vector<TypedHandler<T>> handlers;
    bool disposed = false;
};

/// Where messages of any thread wait for the main thread, and the handlers that receive them there by class.
class IMessageDispatcher {
public:
    virtual ~IMessageDispatcher() = default;

    /// Main thread.
    template <class T>
    void AddHandler(TypedHandler<T> handler) {
        const MakeCollection make = []() -> std::unique_ptr<HandlerCollectionBase> {
            return std::make_unique<HandlerCollection<T>>();
        };
        if (auto* handlers = collection(typeid(T), make)) {
            static_cast<HandlerCollection<T>*>(handlers)->Add(std::move(handler));
        }
    }
    template <class T>
    void RemoveHandler(const TypedHandler<T>& handler) {
        if (auto* handlers = collection(typeid(T), nullptr))
            static_cast<HandlerCollection<T>*>(handlers)->Remove(handler);
    }

    /// Any thread. Throws `ObjectDisposedException` after `Dispose`.
    virtual void QueueMessage(TypedMessagePtr message) = 0;
    /// Delivers the queued messages once a frame, until the dispatcher is disposed.
    virtual engine::Routine DispatchMessages() = 0;
    virtual void Dispose() = 0;

protected:
    using MakeCollection = std::unique_ptr<HandlerCollectionBase> (*)();
    /// The collection of a class, made with `make` when there is none; null without one, or after disposal.
    virtual HandlerCollectionBase* collection(std::type_index type, MakeCollection make) = 0;
};

/// Messages are handed out in the order they were queued, to the handlers of their exact class. A handler that throws
/// is logged and skips the rest of its collection; the next message goes on as usual. A handler may dispose the
/// dispatcher, and the dispatch then ends.
class TypedMessageDispatcher final : public IMessageDispatcher,
                                     public std::enable_shared_from_this<TypedMessageDispatcher> {
public:
    ~TypedMessageDispatcher() override;
    void QueueMessage(TypedMessagePtr message) override;
    engine::Routine DispatchMessages() override;
    void Dispose() override;
    bool Disposed() const { return disposed; }

protected:
    HandlerCollectionBase* collection(std::type_index type, MakeCollection make) override;

private:
    /// Done while messages wait or once the dispatcher is gone, so that an idle dispatch is never resumed.
    struct Arrival final : engine::AsyncOperation {
        bool IsDone() const override { return pending.load(std::memory_order_acquire) || ended.load(); }
        /// Whether `queue` holds anything, so that an idle frame takes no lock.
        std::atomic<bool> pending = false;
        std::atomic<bool> ended = false;
    };

    static engine::Routine dispatchAll(std::weak_ptr<TypedMessageDispatcher> dispatcher,
                                       std::shared_ptr<Arrival> arrival);
    /// Until the queue is empty or another thread holds it.
    void dispatchQueued();
    void deliver(const TypedMessagePtr& message);

    std::unordered_map<std::type_index, std::shared_ptr<HandlerCollectionBase>> handlers;
    /// Guarded by the lock that every dispatcher shares.
    std::deque<TypedMessagePtr> queue;
    const std::shared_ptr<Arrival> arrival = std::make_shared<Arrival>();
    std::atomic<bool> disposed = false;
};

}  // namespace kvr::online
