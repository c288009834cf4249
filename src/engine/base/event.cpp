#include "engine/base/event.h"

#include <algorithm>
#include <utility>

namespace kvr::engine {

Subscription::Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    cancel = std::exchange(other.cancel, nullptr);
    return *this;
}

void Subscription::Reset() {
    if (auto action = std::exchange(cancel, nullptr)) action();
}

EventBase& EventBase::operator=(const EventBase& other) {
    wired = other.wired;
    return *this;
}

void EventBase::RemoveAll() {
    if (!listeners) return;
    for (const auto& listener : *listeners) listener->removed = true;
    listeners = nullptr;
}

void EventBase::RemoveAll(const Tracked* owner) {
    if (!listeners) return;
    for (const auto& listener : *listeners) {
        if (listener->owner == AnyRef(owner)) listener->removed = true;
    }
}

bool EventBase::HasListeners() const {
    return !wired.empty() || (listeners && std::ranges::any_of(*listeners, &Listener::IsLive));
}

void EventBase::add(std::shared_ptr<Listener> listener) {
    auto list = std::make_shared<List>();
    if (listeners) std::ranges::copy_if(*listeners, std::back_inserter(*list), &Listener::IsLive);
    list->push_back(std::move(listener));
    listeners = std::move(list);
}

Subscription EventBase::subscribe(std::shared_ptr<Listener> listener) {
    add(listener);
    return Subscription([weak = std::weak_ptr(listener)] {
        if (auto entry = weak.lock()) entry->removed = true;
    });
}

Listener* EventBase::find(const AnyRef& owner, const std::function<bool(const std::any&)>& isMethod) const {
    if (!listeners) return nullptr;
    for (const auto& listener : *listeners) {
        if (listener->IsLive() && listener->owner == owner && isMethod(listener->method)) return listener.get();
    }
    return nullptr;
}

}  // namespace kvr::engine
