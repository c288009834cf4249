/*
 * Small components that pass a call on: to the system's browser, to an animator's flag, or to
 * whatever listens to an event.
 */
#include "companion/widgets/relays.h"

#include "core/scene/component_lookup.h"
#include "engine/animation/animator.h"
#include "engine/device/application.h"

namespace kvr::companion {

using namespace engine;

void GotoURL::Describe(Type<GotoURL>& type) {
    type.Base<Component>().Field("URL", &GotoURL::URL).Operation("OnClick", &GotoURL::OnClick);
}

void GotoURL::OnClick() {
    if (!URL.starts_with("https://") && !URL.starts_with("http://")) {
        throw InvalidOperationException("Not a web address: " + URL);
    }
    Application::OpenAddress(URL);
}

void StartButtonAnimationController::Describe(Type<StartButtonAnimationController>& type) {
    using Self = StartButtonAnimationController;
    type.Base<Component>()
        .Field("animatorToggleParameter", &Self::animatorToggleParameter)
        .Field("toggleMode", &Self::toggleMode)
        .Operation("Toggle", static_cast<void (Self::*)()>(&Self::Toggle))
        .Operation("SetToggleMode", static_cast<void (Self::*)(bool)>(&Self::Toggle));
}

void StartButtonAnimationController::Toggle(bool state) {
    // The state is stored before the animator is looked up, and stays changed if that lookup
    // throws.
    toggleMode = state;
    core::SceneObjectUtil::GetComponentOrThrow<Animator>(this)->SetBool(animatorToggleParameter, state);
}

void AnimationProxy::Describe(Type<AnimationProxy>& type) {
    type.Base<Component>()
        .Field("onTrigger", &AnimationProxy::onTrigger)
        .Operation("ExecuteTrigger", &AnimationProxy::ExecuteTrigger);
}

}  // namespace kvr::companion
