#include "companion/widgets/pointer_enter_exit_button.h"

#include "core/scene/component_lookup.h"
#include "engine/input/input.h"

namespace kvr::companion {

using namespace engine;

namespace {

bool pointerIsDown() {
    return Input::MouseHeld(0) || !Input::Touches().empty();
}

}  // namespace

void PointerEnterExitButton::Describe(Type<PointerEnterExitButton>& type) {
    type.Base<Component>()
        .Field("onPointerEnter", &PointerEnterExitButton::onPointerEnter)
        .Field("onPointerExit", &PointerEnterExitButton::onPointerExit)
        .Field("pressedParam", &PointerEnterExitButton::pressedParam);
}

void PointerEnterExitButton::OnCreate() {
    button = core::SceneObjectUtil::GetComponentOrThrow<Button>(this);
    animator = GetComponent<Animator>();
}

void PointerEnterExitButton::OnFrame() {
    if (tapHovering && !pointerIsDown()) release();
}

void PointerEnterExitButton::enter() {
    // Where there is a mouse, the pointer enters anew as it is lifted, which must not cost it the click: the lift is
    // answered first, as the next frame would have.
    if (tapHovering && !pointerIsDown()) release();
    tapHovering = pointerIsDown();
    onPointerEnter.Raise();
    if (tapHovering && animator) animator->SetBool(pressedParam, true);
}

Routine PointerEnterExitButton::exitSoon() {
    // A lifted finger leaves too, and its click has to come first.
    co_yield NextFrame;
    co_yield NextFrame;
    stopHovering();
    onPointerExit.Raise();
}

void PointerEnterExitButton::release() {
    stopHovering();
    button->onClick.Raise();
}

void PointerEnterExitButton::stopHovering() {
    tapHovering = false;
    if (animator) animator->SetBool(pressedParam, false);
}

}  // namespace kvr::companion
