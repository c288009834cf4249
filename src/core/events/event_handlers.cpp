/*
 * Keeps the listeners of one source sorted by the depth of their event class and calls them in
 * that order. Adding and removing put a new list in place of the old one, which a running delivery
 * still holds. Both lists share their entries, so the mark on a removed entry reaches that
 * delivery as well.
 */
#include "core/events/event_handlers.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/log.h"

namespace kvr::core {

using namespace engine;

namespace {

// The longest way up through the described bases: 0 for `KVREvent`, 1 for `BubbleEvent`.
int depthOf(const TypeInfo& type) {
    int depth = 0;
    for (const TypeInfo::Base& base : type.bases) depth = std::max(depth, depthOf(*base.type) + 1);
    return depth;
}

}  // namespace

void EventHandlers::AddHandler(WeakDelegate listener) {
    if (std::ranges::any_of(*entries, [&](const auto& entry) { return entry->listener == listener; })) return;
    Entries grown = *entries;
    const int depth = depthOf(listener.EventType());
    // Goes before the first entry that is not deeper: among depths 2, 1, 1, 0 a new listener of
    // depth 1 lands at index 1, ahead of its equals.
    const auto place =
        std::ranges::find_if(grown, [&](const auto& entry) { return depthOf(entry->listener.EventType()) <= depth; });
    grown.insert(place, std::make_shared<Entry>(std::move(listener)));
    entries = std::make_shared<Entries>(std::move(grown));
}

void EventHandlers::RemoveHandler(const WeakDelegate& listener) {
    removeWhere([&](const WeakDelegate& each) { return each == listener; });
}

void EventHandlers::Clear() {
    removeWhere([](const WeakDelegate&) { return true; });
}

void EventHandlers::Cleanup() {
    removeWhere([](const WeakDelegate& each) {
        if (each.IsAlive()) return false;
        Log::Warning(fmt::format("Event listener ({}) of type {} was not removed!", each.DeclaringTypeTree(),
                                 each.EventType().name));
        return true;
    });
}

bool EventHandlers::DispatchEvent(KVREvent& event) const {
    bool heard = false;
    // Held here because a listener may replace the list or end this object; the loops below use no
    // member.
    const std::shared_ptr<const Entries> snapshot = entries;
    // The event's own class goes first even when neither it nor its base has a description to tell their depths apart.
    for (const bool ownClass : {true, false}) {
        for (const auto& entry : *snapshot) {
            // Read anew for each entry, so a listener that an earlier one has just removed is not
            // called.
            if (entry->removed || (*entry->listener.EventType().cppType == typeid(event)) != ownClass) continue;
            bool listens = true;  // a listener that throws has heard the event
            Log::Guard([&] { listens = entry->listener.Invoke(event); });
            heard = heard || listens;
        }
    }
    return heard;
}

void EventHandlers::removeWhere(FunctionRef<bool(const WeakDelegate&)> isUnwanted) {
    Entries kept;
    for (const auto& entry : *entries) {
        entry->removed = isUnwanted(entry->listener);
        if (!entry->removed) kept.push_back(entry);
    }
    entries = std::make_shared<Entries>(std::move(kept));
}

}  // namespace kvr::core
