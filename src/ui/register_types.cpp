#include "ui/register_types.h"

#include "ui/animation/register_types.h"
#include "ui/circuits/register_types.h"
#include "ui/platform/register_types.h"
#include "ui/prompts/register_types.h"
#include "ui/screen/register_types.h"

namespace kvr::ui {

void RegisterTypes() {
    RegisterAnimationTypes();
    RegisterCircuitTypes();
    RegisterPlatformTypes();
    RegisterPromptTypes();
    RegisterScreenTypes();
}

}  // namespace kvr::ui
