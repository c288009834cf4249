/*
 * Registers the component types that prompt views are built from, in groups that have no effect on
 * each other. The resolve and choice behaviours are templates, so their concrete bool, int and
 * string classes are listed here in place of the templates themselves.
 */
#include "ui/prompts/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/prompts/generic_prompter.h"
#include "ui/prompts/prompt_animators.h"
#include "ui/prompts/standard_behaviours.h"

namespace kvr::ui {

void RegisterPromptTypes() {
    using engine::Types::Register;
    Register<ModalScope, ModalScopeReference, GenericPrompter, PromptHardwareBackEvents>();
    Register<BlockingAnimation, BoolBlockingAnimation, TriggeredBlockingAnimation, PromptAnims,
             VisibilityPromptAnimator>();
    Register<BoolResolvablePromptBehaviour, IntResolvablePromptBehaviour, StringResolvablePromptBehaviour>();
    Register<BoolChoicePromptBehaviour, IntChoicePromptBehaviour, StringChoicePromptBehaviour>();
    Register<DismissablePromptBehaviour, SpinnerPromptBehaviour, TextPromptBehaviour, AnimationSignalReceiver>();
}

}  // namespace kvr::ui
