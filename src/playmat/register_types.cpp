#include "playmat/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/cues/input_type_cues.h"

namespace kvr::playmat {

void RegisterTypes() {
    using engine::Types::Register;
    Register<InputModuleTypeNotifier, InputImageCue, NotifiedEventsForInputModuleActivation,
             NotifiedInputTypeLocSwapper, AnimSetOnInputModuleType, SetSelectedOnEnable, BreskSkipper>();
}

}  // namespace kvr::playmat
