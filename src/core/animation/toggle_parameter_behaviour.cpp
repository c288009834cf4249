/*
 * Publishes the toggle's fields and operations, and sets the parameter's starting value on
 * creation.
 */
#include "core/animation/toggle_parameter_behaviour.h"

#include "core/scene/component_lookup.h"
#include "engine/types/type.h"

namespace kvr::core {

using namespace engine;

void ToggleParameterBehaviour::Describe(Type<ToggleParameterBehaviour>& type) {
    type.Base<Component>()
        .Field("parameterName", &ToggleParameterBehaviour::parameterName)
        .Field("startsActive", &ToggleParameterBehaviour::startsActive)
        .Field("animator", &ToggleParameterBehaviour::animator)
        .Operation("Toggle", &ToggleParameterBehaviour::Toggle)
        .Operation("SetParameter", &ToggleParameterBehaviour::SetParameter)
        .Operation("SetParameterInverse", &ToggleParameterBehaviour::SetParameterInverse);
}

// An assigned `animator` takes precedence; otherwise one is looked up, and its absence throws.
// This must come before `SetParameter`, so that there is an animator when the starting value is
// applied.
void ToggleParameterBehaviour::OnCreate() {
    if (!animator) SceneObjectUtil::GetComponentOrThrow(this, animator);
    SetParameter(startsActive);
}

}  // namespace kvr::core
