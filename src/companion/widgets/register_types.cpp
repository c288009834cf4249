/*
 * Registers the companion's widget components with the engine's type registry, all from one
 * function.
 */
#include "companion/widgets/register_types.h"

#include "companion/widgets/audio_switches.h"
#include "companion/widgets/placement.h"
#include "companion/widgets/pointer_enter_exit_button.h"
#include "companion/widgets/relays.h"
#include "companion/widgets/scroll_faders.h"
#include "companion/widgets/toggle_pointer_sounds.h"
#include "companion/widgets/twitter_plugin.h"
#include "engine/types/type_registry.h"

namespace kvr::companion {

// A new widget needs its place in one of these lists as well as its header above; writing the
// class and its Describe does not register it.
void RegisterWidgetTypes() {
    using engine::Types::Register;
    Register<MusicControl, PlayBackgroundMusic, PlaySoundOnStart, TogglePointerSounds>();
    Register<AspectRatioScaler, PhoneSpecificTransformChanges, ScrollFaders>();
    Register<AnimationProxy, GotoURL, PointerEnterExitButton, StartButtonAnimationController, TwitterPlugin>();
}

}  // namespace kvr::companion
