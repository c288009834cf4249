/*
 * Adds the animator, material and fading components to the engine's type registry in a single
 * call.
 */
#include "ui/animation/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/animation/animator_drivers.h"
#include "ui/animation/fadable_canvas_group.h"

namespace kvr::ui {

using namespace engine;

void RegisterAnimationTypes() {
    Types::Register<SetAnimParam, DiceRoll, AnimationRandomizer, ExposeImageProperty, FadableCanvasGroup>();
}

}  // namespace kvr::ui
