/*
 * Plays a view's opening and closing by stepping a blocking animation from within the returned
 * routine. Where no animation is set, the routine ends on its first step.
 */
#include "ui/prompts/prompt_animators.h"

namespace kvr::ui {

using namespace engine;

void PromptAnims::Describe(Type<PromptAnims>& type) {
    type.Base<PromptBehaviour>()
        .Field("openAnimation", &PromptAnims::openAnimation)
        .Field("closeAnimation", &PromptAnims::closeAnimation);
}

Routine PromptAnims::play(Ref<TriggeredBlockingAnimation> animation) {
    if (!animation) co_return;
    for (Routine clip = animation->TriggerAndBlock(); clip.MoveNext();) co_yield nullptr;
}

void VisibilityPromptAnimator::Describe(Type<VisibilityPromptAnimator>& type) {
    type.Base<PromptBehaviour>()
        .Field("blockingAnimation", &VisibilityPromptAnimator::blockingAnimation)
        .Field("onOpen", &VisibilityPromptAnimator::onOpen)
        .Field("onClose", &VisibilityPromptAnimator::onClose);
}

Routine VisibilityPromptAnimator::Animate(bool open) {
    // The component can be destroyed while the animation runs, so its events are raised only if it
    // still exists. Without an animation they are raised at once.
    const Ref<VisibilityPromptAnimator> self = this;
    if (blockingAnimation) {
        for (Routine clip = blockingAnimation->SetAndBlock(open); clip.MoveNext();) co_yield nullptr;
    }
    if (self) (open ? onOpen : onClose).Raise();
}

}  // namespace kvr::ui
