/*
 * Lets routines wait for clips, and fades a canvas group over time. The setters raise the blocking
 * flag and then change an animator parameter. blockAfter makes that call in its first step and
 * then yields until the flag is cleared or the component is gone.
 */
#include "ui/animation/blocking_animation.h"

#include "commands/blocks/leaves.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace kvr::ui {

using namespace engine;

void BlockingAnimation::Describe(Type<BlockingAnimation>& type) {
    type.Base<Component>()
        .Field("debugLogWhileBlocking", &BlockingAnimation::debugLogWhileBlocking)
        .Operation("BlockAnimation", &BlockingAnimation::BlockAnimation)
        .Operation("UnblockAnimation", &BlockingAnimation::UnblockAnimation);
}

void BlockingAnimation::BlockAnimation() {
    // A hidden object plays no clip that could unblock it, so the flag stays false and a waiting
    // routine ends at once.
    blocking = sceneObject().ActiveInHierarchy();
    if (!blocking) Log::Warning("BlockAnimation was called on an inactive object.", this);
}

Routine BlockingAnimation::blockAfter(Ref<BlockingAnimation> self, std::function<void()> begin) {
    // The component may be destroyed before this step or between later ones, so `self` is tested
    // each time; `begin` captures a plain `this` and must not run without it.
    if (self) begin();
    while (self && self->blocking) {
        if (self->debugLogWhileBlocking) Log::Info(core::Format("{0} is blocking...", self->Name()), self);
        co_yield nullptr;
    }
}

void BoolBlockingAnimation::Describe(Type<BoolBlockingAnimation>& type) {
    type.Base<BlockingAnimation>()
        .Field("boolName", &BoolBlockingAnimation::boolName)
        .Operation("SetBool", &BoolBlockingAnimation::SetBool)
        .Operation("SetOn", &BoolBlockingAnimation::SetOn)
        .Operation("SetOff", &BoolBlockingAnimation::SetOff);
}

void BoolBlockingAnimation::SetAnimator(Ref<Animator> value) {
    animator = std::move(value);
    // Emptied before the call, because SetBool stores the value again when the new animator is
    // null too.
    if (const auto waiting = std::exchange(delayedSet, std::nullopt)) SetBool(*waiting);
}

void BoolBlockingAnimation::SetBool(bool on) {
    // Blocks first, so that an unblocking event set off by the change is not overwritten.
    BlockAnimation();
    if (animator) {
        animator->SetBool(boolName, on);
    } else {
        // Only the latest value is kept: SetOn and then SetOff leave false to be applied.
        delayedSet = on;
    }
}

void TriggeredBlockingAnimation::Describe(Type<TriggeredBlockingAnimation>& type) {
    type.Base<BlockingAnimation>()
        .Field("triggerName", &TriggeredBlockingAnimation::triggerName)
        .Operation("Trigger", &TriggeredBlockingAnimation::Trigger);
}

void TriggeredBlockingAnimation::Trigger() {
    BlockAnimation();
    GetComponent<Animator>()->SetBool(triggerName, true);
}

Routine FadeCanvasGroup::execute() {
    // Without this check, any other number cast to the enumeration would fade like
    // OpaqueToTransparent.
    if (fadeType != FadeTypes::TransparentToOpaque && fadeType != FadeTypes::OpaqueToTransparent) {
        throw ArgumentOutOfRangeException(core::Format("fadeType: {0}", static_cast<int>(fadeType)));
    }
    return stepThrough(commands::InverseLerpOverTime(durationSecs, getTime ? getTime : Time::Now, [this](float done) {
        // When `done` is 0.25, alpha is 0.25 on the way to opaque and 0.75 on the way to
        // transparent.
        if (group) group->alpha = fadeType == FadeTypes::TransparentToOpaque ? done : 1 - done;
    }));
}

}  // namespace kvr::ui
