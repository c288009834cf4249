/*
 * Prepares a source as its object is created and moves its version when its text is set.
 */
#include "ui/tooltips/tooltip_source.h"

namespace kvr::ui {

void TooltipSource::OnCreate() {
    bounds = GetComponent<core::BehaviourBounds>();
    // Runs after the bounds are fetched, so subclasses can already use them.
    awake();
}

void StringTooltipSource::Describe(engine::Type<StringTooltipSource>& type) {
    type.Base<TooltipSource>().Field("tooltipString", &StringTooltipSource::tooltipString);
}

void StringTooltipSource::SetTooltipString(std::string value) {
    tooltipString = std::move(value);
    // Moves the version even if the new text equals the old.
    markDirty();
}

}  // namespace kvr::ui
