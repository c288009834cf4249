#pragma once

#include <memory>
#include <vector>

#include "core/events/weak_delegate.h"

namespace kvr::core {

/// The listeners of one source. They may come and go, and this object may end, while an event is being delivered.
class EventHandlers {
public:
    /// Adding an equal listener again does nothing.
    void AddHandler(WeakDelegate listener);
    void RemoveHandler(const WeakDelegate& listener);
    void Clear();
    /// Removes the listeners whose target is gone, with a warning for each.
    void Cleanup();
    bool IsEmpty() const { return entries->empty(); }

    /// The listeners of the event's own class first, then those of each base; within a class, the newest first.
    /// An exception from one is logged, and the others still run. Answers whether any listener heard it.
    bool DispatchEvent(KVREvent& event) const;

private:
    struct Entry {
        WeakDelegate listener;
        bool removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    void removeWhere(engine::FunctionRef<bool(const WeakDelegate&)> isUnwanted);

    /// In the order of delivery. Replaced, never changed, so that a delivery walks the list as it was at its start.
    std::shared_ptr<const Entries> entries = std::make_shared<Entries>();
};

}  // namespace kvr::core
