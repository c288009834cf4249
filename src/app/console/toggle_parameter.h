#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "input/gestures/gesture.h"

namespace kvr::app {

/// Flips a flag of the animator on its object when a key combination is let go.
class ToggleParameterOnKeyPress final : public engine::Component {
public:
    static void Describe(engine::Type<ToggleParameterOnKeyPress>& type);

    void OnFrame() override;

    std::vector<engine::KeyCode> KeyCombination;
    std::string ParameterName = "ComboPressed";
};

/// The same for a brief tap with exactly so many fingers, if the press filters on its object accept the first.
class ToggleParameterOnTap final : public engine::Component {
public:
    static void Describe(engine::Type<ToggleParameterOnTap>& type);

    void OnStart() override { StartRoutine(listen()); }

private:
    engine::Routine listen();
    void onStarted(input::GestureStartedEvent& event);
    void onEnded();
    void cancel() { firstTouch.reset(); }

    std::string parameterName = "ComboPressed";
    int tapCount = 3;

    /// Null unless a tap is under way.
    input::PressPtr firstTouch;
    float startTime = 0;
};

}  // namespace kvr::app
