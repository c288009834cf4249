/*
 * Switches the "Visible" flag of a spinner's animator, for a set time in ShowSpinner or around
 * other work in WithSpinner. Both look up the WuxSpinner when they are run or applied, not when
 * they are created.
 */
#include "ui/dialogs/spinner.h"

#include "commands/animation/with_animation_parameter.h"
#include "core/services/finder.h"
#include "engine/base/scope_guard.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void WuxSpinner::Describe(engine::Type<WuxSpinner>& type) {
    type.Base<Component>()
        .Field("Animator", &WuxSpinner::Animator)
        .Field("NonBlockingAnimator", &WuxSpinner::NonBlockingAnimator)
        .Operation("ShowBlocking", &WuxSpinner::ShowBlocking)
        .Operation("ShowNonBlocking", &WuxSpinner::ShowNonBlocking);
}

Routine ShowSpinner::execute() {
    const Ref<Animator> animator = core::Finder::FindOrThrow<WuxSpinner>()->AnimatorFor(Type);
    animator->SetBool("Visible", true);
    // The guard lives in the coroutine, so the flag is cleared when the time is up and also when
    // the routine is destroyed early. The animator may be gone by then.
    const ScopeGuard hide([&] {
        if (animator) animator->SetBool("Visible", false);
    });
    co_yield WaitForSeconds{Time};
}

commands::DecoratorTo<commands::FailableCommandPtr> WithSpinner(WuxSpinner::Type type) {
    return {[type](const SequencePtr& work) {
        const auto spinner = core::Finder::FindOrThrow<WuxSpinner>();
        if (type == WuxSpinner::Type::Blocking) spinner->ShowNonBlocking(false);
        return work | commands::WithAnimationParameter(spinner->AnimatorFor(type), "Visible", true);
    }};
}

}  // namespace kvr::ui
