#pragma once

#include <optional>

#include "commands/base/command.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"

namespace kvr::ui {

/// Lets a routine wait for a clip, whose last event calls `UnblockAnimation`. Nothing waits on a hidden object.
class BlockingAnimation : public engine::Component {
public:
    static void Describe(engine::Type<BlockingAnimation>& type);

    bool Blocking() const { return blocking; }
    void BlockAnimation();
    void UnblockAnimation() { blocking = false; }

    void OnDisable() override { UnblockAnimation(); }

    bool debugLogWhileBlocking = false;

protected:
    /// Its first step calls `begin`.
    static engine::Routine blockAfter(engine::Ref<BlockingAnimation> self, std::function<void()> begin);

private:
    bool blocking = true;
};

class BoolBlockingAnimation final : public BlockingAnimation {
public:
    static void Describe(engine::Type<BoolBlockingAnimation>& type);

    /// A value that was set before there was an animator is applied now.
    void SetAnimator(engine::Ref<engine::Animator> value);
    void SetBool(bool on);
    void SetOn() { SetBool(true); }
    void SetOff() { SetBool(false); }
    engine::Routine SetAndBlock(bool on) {
        return blockAfter(this, [this, on] { SetBool(on); });
    }

    void OnCreate() override { SetAnimator(GetComponent<engine::Animator>()); }

    std::string boolName = "Visible";

private:
    engine::Ref<engine::Animator> animator;
    std::optional<bool> delayedSet;
};

class TriggeredBlockingAnimation final : public BlockingAnimation {
public:
    static void Describe(engine::Type<TriggeredBlockingAnimation>& type);

    /// Sets the parameter to true, and never resets it.
    void Trigger();
    engine::Routine TriggerAndBlock() {
        return blockAfter(this, [this] { Trigger(); });
    }

    std::string triggerName;
};

class FadeCanvasGroup final : public commands::Command {
public:
    enum class FadeTypes { OpaqueToTransparent, TransparentToOpaque };

    /// Without a clock it goes by the scaled time.
    FadeCanvasGroup(engine::Ref<engine::CanvasGroup> group, FadeTypes fadeType, float durationSecs,
                    std::function<float()> getTime = nullptr)
        : group(std::move(group)), fadeType(fadeType), durationSecs(durationSecs), getTime(std::move(getTime)) {}

private:
    engine::Routine execute() override;

    engine::Ref<engine::CanvasGroup> group;
    FadeTypes fadeType;
    float durationSecs;
    std::function<float()> getTime;
};

}  // namespace kvr::ui
