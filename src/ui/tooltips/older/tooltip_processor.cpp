/*
 * Finds the tooltip source for the current pointer and measures how long it has been there. Press
 * events keep track of the single touch, while each getter first runs an update that does its work
 * once per frame. That update picks a sample, looks up the source at it, and restarts the age when
 * the source differs from the last one.
 */
#include "ui/tooltips/older/tooltip_processor.h"

#include "core/events/event_dispatcher.h"
#include "core/logging/debug.h"
#include "engine/time/time.h"
#include "ui/tooltips/older/tooltip_sources.h"

namespace kvr::ui::older {

using namespace engine;

using core::EventExtensions::AddListener;
using input::SceneObjectInputUtil::GetInterfaceFromSample;

float InputManagerTooltipProcessor::TooltipAge() {
    update();
    return tooltipAge;
}

Ref<ui::ITooltipSource> InputManagerTooltipProcessor::CurrentTooltip() {
    update();
    return currentTooltip;
}

std::uint64_t InputManagerTooltipProcessor::Version() {
    update();
    return VersionedModel::Version();
}

void InputManagerTooltipProcessor::OnStart() {
    core::Debug::LogWarning("InputManagerTooltipProcessor is obsolete. Use EventManagerTooltipProcessor instead.");
    input = input::InputManager::Find();
    AddListener<input::PressStartedEvent>(input, this, &InputManagerTooltipProcessor::onPressStarted);
    AddListener<input::PressEndedEvent>(input, this, &InputManagerTooltipProcessor::onPressEnded);
}

// A second press that starts during the first clears the touch, and so does a press of another
// kind, for which the cast gives null.
void InputManagerTooltipProcessor::onPressStarted(input::PressStartedEvent& event) {
    activeTouch =
        input->Presses().size() == 1 ? std::dynamic_pointer_cast<const input::TouchPress>(event.Press) : nullptr;
}

void InputManagerTooltipProcessor::update() {
    // The exchange stores the current frame as it tests it, so later reads in the same frame
    // return here. Before `OnStart` has found the input manager, nothing is updated or stored.
    if (!input || std::exchange(lastUpdated, Time::FrameCount()) == Time::FrameCount()) return;
    const input::InputSample* sample = currentSample();
    const Ref<ui::ITooltipSource> found = sample ? GetInterfaceFromSample<older::ITooltipSource>(*sample) : nullptr;
    const float now = Time::RealSinceStart();
    const bool changed = std::exchange(currentTooltip, found) != found;
    // A new source starts at age 0, even if it follows another without a gap.
    if (changed) tooltipStartRealtime = now;
    tooltipAge = found ? now - tooltipStartRealtime : 0;
    // The age grows in each frame with a source, so the version must move for the activator to
    // look at it again. Losing the source moves it once more.
    if (changed || found) markDirty();
}

// The cursor counts only while there are no presses. A touch is judged by where it went down, so
// sliding the finger does not change the source.
const input::InputSample* InputManagerTooltipProcessor::currentSample() const {
    if (input->Cursor() && input->Presses().empty()) return &*input->Cursor();
    return activeTouch ? &activeTouch->Down() : nullptr;
}

DefaultTooltipActivator::DefaultTooltipActivator(float cursorDelay, float touchDelay, Processors processors)
    : TooltipActivator(cursorDelay, touchDelay, std::move(processors)) {
    core::Debug::LogWarning("Obsolete DefaultTooltipActivator used. Use StringTooltipActivator instead!");
}

}  // namespace kvr::ui::older
