#pragma once

#include <string>

#include "commands/failures/interruption.h"
#include "engine/base/event.h"
#include "engine/events/event_data.h"
#include "engine/scene/component.h"

namespace kvr::ui {

using PressEvent = engine::Event<engine::BaseEventData&>;

/// Raises its event when a named button goes down, comes up, or both; never while a plain input field is selected.
class EventOnButtonPress : public engine::Component {
public:
    static void Describe(engine::Type<EventOnButtonPress>& type);

    void OnEnable() override { StartRoutine(watch()); }

    bool OnDown = false;
    bool OnRelease = true;
    std::string ActionName = "Submit";
    PressEvent OnPress;

private:
    engine::Routine watch();
    bool isPressed() const;
};

/// Raises its event on a global input action, and so not while the active input context suppresses those.
class EventOnGlobalButtonPress : public engine::Component {
public:
    static void Describe(engine::Type<EventOnGlobalButtonPress>& type);

    void OnEnable() override;
    void OnDisable() override;

    std::string ActionName = "Submit";
    PressEvent OnPress;

private:
    engine::SequencePtr awaitPress();

    std::shared_ptr<commands::InterruptableCommand> innerWait;
};

}  // namespace kvr::ui
