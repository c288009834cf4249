#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::core {

/// Lets an animation raise, by name, events that scene data has wired to other components.
class TriggeredEvents final : public engine::Component {
public:
    struct StringToEvent {
        static void Describe(engine::Type<StringToEvent>& type);

        std::string EventName;
        engine::Event<> TriggeredEvent;
    };

    static void Describe(engine::Type<TriggeredEvents>& type);

    /// Warns when no entry has the name, and throws `InvalidOperationException` when several have.
    void FireEvents(const std::string& triggerName);

    std::vector<StringToEvent> triggeredEvents;
};

}  // namespace kvr::core
