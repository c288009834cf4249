/*
 * Fades alpha step by step in a command, which the component keeps so that a newer fade can stop
 * it.
 */
#include "ui/animation/fadable_canvas_group.h"

#include "commands/runners/command_util.h"
#include "core/scene/component_lookup.h"
#include "engine/time/time.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

Routine AnimateCanvasGroupAlpha::execute() {
    Running = true;
    const float start = startingAlpha.value_or(canvas->alpha);
    // Taken before the delay: with a delay of 1 and a duration of 4, the first step already stands
    // at 0.25.
    const float startTime = Time::Now();
    if (startDelay > 0) co_yield WaitForSeconds{startDelay};
    while (Running && canvas) {
        const float progress = duration > 0 ? (Time::Now() - startTime) / duration : 1;
        Running = progress < 1;
        // The last step writes the target itself, so a late frame cannot overshoot; a duration of
        // 0 gets there in one step.
        canvas->alpha = Running ? Lerp(start, target, progress) : target;
        co_yield NextFrame;
    }
}

void FadableCanvasGroup::Describe(Type<FadableCanvasGroup>& type) {
    type.Base<Component>()
        .Operation("Alpha", &FadableCanvasGroup::SetAlpha)
        .Operation("FadeIn", &FadableCanvasGroup::FadeIn)
        .Operation("FadeOut", &FadableCanvasGroup::FadeOut);
}

Ref<CanvasGroup> FadableCanvasGroup::canvasGroup() const {
    return core::SceneObjectUtil::GetComponentOrThrow<CanvasGroup>(this);
}

void FadableCanvasGroup::fadeTo(float target, float seconds) {
    // Otherwise both commands would go on writing the same alpha.
    if (alphaCommand) alphaCommand->Running = false;
    alphaCommand = std::make_shared<AnimateCanvasGroupAlpha>(canvasGroup(), seconds, 0, target);
    commands::CommandUtil::Execute(alphaCommand);
}

}  // namespace kvr::ui
