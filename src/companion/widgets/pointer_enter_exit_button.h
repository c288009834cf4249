#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/controls/button.h"
#include "engine/picking/collider.h"

namespace kvr::companion {

/// Lets a finger that is already down slide onto the button of its object, and click it by lifting.
/// An ordinary click therefore reaches the button's listeners twice.
class PointerEnterExitButton : public engine::Component,
                               public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler,
                               public engine::IPointerUpHandler,
                               public engine::IColliderPointerHandler {
public:
    static void Describe(engine::Type<PointerEnterExitButton>& type);

    void OnCreate() override;
    void OnFrame() override;
    /// A press that it lost sight of must not click when it is shown again.
    void OnDisable() override { stopHovering(); }

    void OnPointerEnter(engine::PointerEventData&) override { enter(); }
    void OnPointerExit(engine::PointerEventData&) override { StartRoutine(exitSoon()); }
    void OnPointerUp(engine::PointerEventData&) override { release(); }
    void OnColliderEnter() override { enter(); }
    void OnColliderExit() override { StartRoutine(exitSoon()); }
    void OnColliderUp() override { release(); }

    engine::Event<> onPointerEnter;
    /// Raised two frames after the pointer has left.
    engine::Event<> onPointerExit;
    std::string pressedParam = "Pressed";

private:
    void enter();
    engine::Routine exitSoon();
    void release();
    void stopHovering();

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Animator> animator;
    bool tapHovering = false;
};

}  // namespace kvr::companion
