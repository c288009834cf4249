/*
 * Carries messages from any thread to handlers on the main thread. Queuing appends under a lock,
 * raises a flag and wakes the main thread; the dispatching routine sleeps on that flag, takes
 * messages out singly and calls the handlers registered for their class. Disposal or destruction
 * raises a second flag, which wakes the routine so that it can end.
 */
#include "online/platform/typed_message_dispatcher.h"

#include <mutex>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/routines/main_thread.h"

namespace kvr::online {
namespace {

/// Shared by every dispatcher of the process.
struct DispatcherLock {
    std::mutex mutex;
};

std::mutex& classLock() {
    return engine::Global<DispatcherLock>::Get().mutex;
}

}  // namespace

TypedMessageDispatcher::~TypedMessageDispatcher() {
    arrival->ended = true;
}

void TypedMessageDispatcher::QueueMessage(TypedMessagePtr message) {
    const std::scoped_lock lock(classLock());
    if (disposed) throw engine::ObjectDisposedException("TypedMessageDispatcher");
    queue.push_back(std::move(message));
    arrival->pending.store(true, std::memory_order_release);
    // The dispatching routine reads the queue in a frame; a resting app reads it at once.
    engine::WakeMainThread();
}

engine::Routine TypedMessageDispatcher::DispatchMessages() {
    return dispatchAll(weak_from_this(), arrival);
}

// Static, with a weak pointer, so that a suspended routine does not keep the dispatcher alive;
// `self` is released before each yield. `arrival` is shared because the routine may outlive the
// dispatcher.
engine::Routine TypedMessageDispatcher::dispatchAll(std::weak_ptr<TypedMessageDispatcher> dispatcher,
                                                    std::shared_ptr<Arrival> arrival) {
    while (true) {
        if (const auto self = dispatcher.lock(); self && !self->disposed) {
            self->dispatchQueued();
        } else {
            co_return;
        }
        // Messages still waiting were held back by another thread's lock: they go next frame.
        if (arrival->IsDone()) {
            co_yield engine::NextFrame;
        } else {
            co_yield engine::AsyncOperationPtr(arrival);
        }
    }
}

void TypedMessageDispatcher::dispatchQueued() {
    while (!disposed && arrival->pending.load(std::memory_order_acquire)) {
        // Never blocks the main thread: if another thread has the lock, `pending` stays true and
        // the routine tries again next frame.
        std::unique_lock lock(classLock(), std::try_to_lock);
        if (!lock || queue.empty()) return;
        const TypedMessagePtr message = std::move(queue.front());
        queue.pop_front();
        // Set under the lock; outside it, a message queued in between could have its true
        // overwritten and lie unnoticed.
        arrival->pending.store(!queue.empty(), std::memory_order_release);
        // Released before the handlers run, since one that queues a message or disposes takes this
        // same non-recursive mutex.
        lock.unlock();
        deliver(message);
    }
}

void TypedMessageDispatcher::deliver(const TypedMessagePtr& message) {
    if (!message) return;
    const TypedMessage& received = *message;
    // The reference makes `typeid` give the object's dynamic class, so handlers of a base class
    // are not found.
    const auto found = handlers.find(typeid(received));
    if (found == handlers.end()) return;
    // Held, since a handler may dispose the dispatcher and with it the collection.
    const std::shared_ptr<const HandlerCollectionBase> collection = found->second;
    try {
        collection->Invoke(message);
    } catch (...) {
        engine::Log::CurrentException();
    }
}

void TypedMessageDispatcher::Dispose() {
    disposed = true;
    for (auto& [type, collection] : handlers) collection->Dispose();
    handlers.clear();
    // `disposed` is already set, so a thread that gets the lock after this throws instead of
    // queuing.
    const std::scoped_lock lock(classLock());
    queue.clear();
    arrival->pending.store(false, std::memory_order_release);
    arrival->ended = true;
}

HandlerCollectionBase* TypedMessageDispatcher::collection(std::type_index type, MakeCollection make) {
    if (disposed) return nullptr;
    auto found = handlers.find(type);
    if (found == handlers.end()) {
        if (!make) return nullptr;
        found = handlers.emplace(type, make()).first;
    }
    return found->second.get();
}

}  // namespace kvr::online
