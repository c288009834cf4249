#pragma once

#include "commands/base/decorator.h"
#include "commands/base/failable.h"
#include "engine/animation/animator.h"

namespace kvr::ui {

/// The scene's two wait spinners: one that covers the screen and stops the pointer, and one that does not.
/// Each animator has a flag "Visible".
class WuxSpinner : public engine::Component {
public:
    enum class Type { Blocking, NonBlocking };

    static void Describe(engine::Type<WuxSpinner>& type);

    void ShowBlocking(bool visible) { Animator->SetBool("Visible", visible); }
    void ShowNonBlocking(bool visible) { NonBlockingAnimator->SetBool("Visible", visible); }
    engine::Ref<engine::Animator> AnimatorFor(Type type) const {
        return type == Type::NonBlocking ? NonBlockingAnimator : Animator;
    }

    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Animator> NonBlockingAnimator;
};

/// Shows a spinner for some scaled seconds.
class ShowSpinner final : public commands::Command {
public:
    ShowSpinner(float time, WuxSpinner::Type type) : Time(time), Type(type) {}

    const float Time;
    const WuxSpinner::Type Type;

private:
    engine::Routine execute() override;
};

/// Shows a spinner while the work runs; the blocking one takes the place of the other. The outcome is that of the
/// work. Throws in a scene without a `WuxSpinner`.
commands::DecoratorTo<commands::FailableCommandPtr> WithSpinner(WuxSpinner::Type type);

}  // namespace kvr::ui
