#pragma once

#include <string>

#include "engine/scene/component.h"

namespace kvr::companion {

/// Opens an address in the system's browser.
class GotoURL final : public engine::Component {
public:
    static void Describe(engine::Type<GotoURL>& type);

    /// Throws for anything but a web address, since a downloaded panel may carry this component.
    void OnClick();

    std::string URL = "https://nectra.invalid";
};

/// Keeps a flag of the animator on its object in one of two states.
class StartButtonAnimationController final : public engine::Component {
public:
    static void Describe(engine::Type<StartButtonAnimationController>& type);

    void Toggle() { Toggle(!toggleMode); }
    /// Scene data calls it "SetToggleMode".
    void Toggle(bool state);

    std::string animatorToggleParameter = "Checked";
    bool toggleMode = false;
};

/// Lets an animation's event reach components elsewhere.
class AnimationProxy final : public engine::Component {
public:
    static void Describe(engine::Type<AnimationProxy>& type);

    void ExecuteTrigger() { onTrigger.Raise(); }

    engine::Event<> onTrigger;
};

}  // namespace kvr::companion
