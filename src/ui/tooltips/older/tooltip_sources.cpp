/*
 * Implements the older tooltip sources, which pick their text from the state of a control. The
 * control is fetched in `awake`, and `getData` reads its state afresh at each call. What differs
 * is how a change of state reaches the version: one class compares states when its version is
 * read, and another listens to its toggle.
 */
#include "ui/tooltips/older/tooltip_sources.h"

#include "core/logging/debug.h"
#include "engine/device/application.h"

namespace kvr::ui::older {

using namespace engine;

using core::Debug::LogWarning;

void SelectableStringTooltipSource::Describe(Type<SelectableStringTooltipSource>& type) {
    type.Base<ui::TooltipSource>()
        .Field("tooltipString", &SelectableStringTooltipSource::tooltipString)
        .Field("disabledTooltipString", &SelectableStringTooltipSource::disabledTooltipString);
}

// Polls the control, since no event reports the flag. The remembered state starts as false, so the
// first read with an interactable control already moves the version.
std::uint64_t SelectableStringTooltipSource::Version() {
    if (selectable && selectable->Interactable() != lastKnownState) {
        // The two states are known to differ here, so inverting the old one yields the current
        // one.
        lastKnownState = !lastKnownState;
        markDirty();
    }
    return TooltipSource::Version();
}

void SelectableStringTooltipSource::OnStart() {
    LogWarning("Obsolete SelectableStringTooltipSource used. Use the new version!");
}

void StringTooltipSource::Describe(Type<StringTooltipSource>& type) {
    type.Base<ui::StringTooltipSource>().Named("kvr.ui.OlderStringTooltipSource");
}

// Warns in the editor alone, unlike the other classes here.
void StringTooltipSource::OnStart() {
    if (Application::IsEditor()) LogWarning("Obsolete StringTooltipSource used. Use the new version!");
}

void InteractableButtonTooltipSource::Describe(Type<InteractableButtonTooltipSource>& type) {
    // The text for the interactable state is the inherited one, which the base describes.
    type.Base<StringTooltipSource>().Field("disabledTooltipString",
                                           &InteractableButtonTooltipSource::disabledTooltipString);
}

// Replaces the base's `OnStart` without calling it, so just this warning is logged, outside the
// editor too.
void InteractableButtonTooltipSource::OnStart() {
    LogWarning("Obsolete InteractableButtonTooltipSource used. Use SelectableStringTooltipSource instead.");
}

void ToggleActiveTooltipSource::Describe(Type<ToggleActiveTooltipSource>& type) {
    type.Base<StringTooltipSource>().Field("disabledTooltipString", &ToggleActiveTooltipSource::DisabledTooltipString);
}

void ToggleActiveTooltipSource::OnStart() {
    LogWarning("Obsolete ToggleActiveTooltipSource used. Use ToggleStringTooltipSource instead.");
    // Needs the toggle that `awake` fetched. Each change of it swaps the text, so the listener
    // moves the version to have the new text read.
    toggle->onValueChanged.Add(this, &ToggleActiveTooltipSource::onToggled);
}

void TooltipDelayOverride::Describe(Type<TooltipDelayOverride>& type) {
    type.Base<Component>()
        .Named("kvr.ui.OlderTooltipDelayOverride")
        .Field("CursorDelay", &TooltipDelayOverride::CursorDelay)
        .Field("TouchDelay", &TooltipDelayOverride::TouchDelay);
}

void TooltipDelayOverride::OnStart() {
    LogWarning("Obsolete TooltipDelayOverride used. Use the new version!");
}

}  // namespace kvr::ui::older
