#pragma once

#include "engine/animation/animator.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Shows an intro while "Main" loads behind it, and plays it out once the `GameInit` there is `initialized`.
class IntroLoader final : public engine::Component {
public:
    static void Describe(engine::Type<IntroLoader>& type);

    // The overlay's animation events.
    void waitForSplash() { splashing = true; }
    void splashComplete() { splashing = false; }
    void transitionComplete();

    void OnStart() override { StartRoutine(load()); }

    /// It has the triggers "In" and "Out".
    engine::Ref<engine::Animator> anim;
    /// The overlay, with this component in it.
    engine::Ref<engine::SceneObject> root;
    bool splashing = false;

private:
    engine::Routine load();
};

}  // namespace kvr::app
