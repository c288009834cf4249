#pragma once

#include "ui/animation/blocking_animation.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::ui {

/// On a view's root, gives it its opening and closing. The prompter steps both once a frame.
class PromptAnimator : public PromptBehaviour {
public:
    virtual engine::Routine AnimateOpen() = 0;
    virtual engine::Routine AnimateClose() = 0;
};

class PromptAnims : public PromptAnimator {
public:
    static void Describe(engine::Type<PromptAnims>& type);

    engine::Routine AnimateOpen() override { return play(openAnimation); }
    engine::Routine AnimateClose() final { return play(closeAnimation); }

    engine::Ref<TriggeredBlockingAnimation> openAnimation;
    engine::Ref<TriggeredBlockingAnimation> closeAnimation;

private:
    static engine::Routine play(engine::Ref<TriggeredBlockingAnimation> animation);
};

class VisibilityPromptAnimator : public PromptAnimator {
public:
    static void Describe(engine::Type<VisibilityPromptAnimator>& type);

    engine::Routine AnimateOpen() override { return Animate(true); }
    engine::Routine AnimateClose() final { return Animate(false); }

    engine::Ref<BoolBlockingAnimation> blockingAnimation;
    /// When the animation has ended.
    engine::Event<> onOpen;
    engine::Event<> onClose;

private:
    engine::Routine Animate(bool open);
};

}  // namespace kvr::ui
