/*
 * Decides when a tooltip becomes active. Both public reads run the same update, which does nothing
 * until a processor's version moves, then takes the first processor with a tooltip and compares
 * its age with the delay. The candidate is remembered apart from the active tooltip, so its delays
 * and data version are known while it is still waiting.
 */
#include "ui/tooltips/tooltip_activator.h"

#include <algorithm>

#include "engine/time/time.h"

namespace kvr::ui {

using namespace engine;

void TooltipDelayOverride::Describe(Type<TooltipDelayOverride>& type) {
    type.Base<Component>()
        .Field("CursorDelay", &TooltipDelayOverride::CursorDelay)
        .Field("TouchDelay", &TooltipDelayOverride::TouchDelay);
}

Ref<ITooltipSource> TooltipActivator::ActiveTooltip() {
    updateTooltip();
    return activeTooltip;
}

std::uint64_t TooltipActivator::Version() {
    updateTooltip();
    // The remembered tooltip may still be waiting for its delay; a change in its data moves this
    // version even then.
    if (cachedTooltip && cachedTooltip->Version() != cachedTooltipVersion) {
        cachedTooltipVersion = cachedTooltip->Version();
        markDirty();
    }
    return VersionedModel::Version();
}

void TooltipActivator::updateTooltip() {
    // A processor has to move its version while its tooltip ages, or the end of the delay goes
    // unnoticed here.
    if (!processorsChanged()) return;
    const auto found =
        std::ranges::find_if(processors, [](const auto& each) { return each && each->CurrentTooltip(); });
    ITooltipPressProcessor* processor = found == processors.end() ? nullptr : found->Get();
    const Ref<ITooltipSource> candidate = processor ? processor->CurrentTooltip() : nullptr;
    if (candidate == activeTooltip) return;
    // Must come before the delay is computed, because it fetches the candidate's own delays.
    if (candidate != cachedTooltip) remember(candidate);

    const float delay = processor ? delayFor(processor->TooltipIsTouch()) - processor->TooltipAge() : 0;
    // Nothing becomes due while another tooltip is active. Going straight from one source to the
    // next first clears the old one, and a later update brings up the new one.
    const bool isDue = !activeTooltip && processor && delay <= 0;
    // With a delay of 0.5 and an age of 0.2, this asks to be woken in 0.3 seconds.
    if (!activeTooltip && processor && !isDue) Time::WakeIn(delay);
    const Ref<ITooltipSource> next = isDue ? candidate : nullptr;
    if (std::exchange(activeTooltip, next) != next) markDirty();
}

// Stores the new sum as it compares, so a change is reported once. Null processors count as 0.
bool TooltipActivator::processorsChanged() {
    std::uint64_t sum = 0;
    for (const auto& processor : processors) sum += processor ? processor->Version() : 0;
    return std::exchange(cached, sum) != sum;
}

void TooltipActivator::remember(const Ref<ITooltipSource>& candidate) {
    cachedTooltip = candidate;
    cachedTooltipVersion = candidate ? candidate->Version() : 0;
    delayOverride = candidate ? candidate->GetSceneObject().GetComponent<TooltipDelayOverride>() : nullptr;
}

// Each delay is overridden separately: with 0 for the cursor and -1 for touch, the cursor's
// tooltip is immediate and touch keeps the activator's delay.
float TooltipActivator::delayFor(bool touch) const {
    if (delayOverride) {
        const float own = touch ? delayOverride->TouchDelay : delayOverride->CursorDelay;
        if (own >= 0) return own;
    }
    return touch ? TouchDelay : CursorDelay;
}

}  // namespace kvr::ui
