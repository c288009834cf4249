/*
 * Keeps a value and a handle size, both from 0 to 1, and redraws the handle when either is set.
 * Pointer and key input come from the base class through `moveHandleTo` and `step`, and both go
 * through `SetValue`.
 */
#include "engine/controls/scrollbar.h"

#include <cmath>

namespace kvr::engine {

void Scrollbar::Describe(Type<Scrollbar>& type) {
    type.Base<TrackControl>()
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("minHandleSize", &Scrollbar::minHandleSize)
        .Operation("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::SetValue(float wanted) {
    const float before = value;
    SetValueWithoutNotify(wanted);
    // Compared after clamping, so asking for 1.4 at a value of 1 raises nothing.
    if (value != before) onValueChanged.Raise(value);
}

void Scrollbar::SetValueWithoutNotify(float wanted) {
    if (std::isnan(wanted)) return;
    value = Clamp01(wanted);
    showValue();
}

void Scrollbar::SetSize(float share) {
    size = Clamp01(share);
    showValue();
}

void Scrollbar::moveHandleTo(float center) {
    // The inverse of `handleCenter`: a handle of size 0.2 has its centre between 0.1 and 0.9, so a
    // centre of 0.3 gives 0.25. A handle that fills the track has no room to move, and the range
    // would be empty.
    if (handleSize() < 1) SetValue(InverseLerp(handleSize() / 2, 1 - handleSize() / 2, center));
}

void Scrollbar::step(float sign) {
    constexpr float keyStep = 0.1F;
    SetValue(value + sign * keyStep);
}

void Scrollbar::showValue() const {
    span(handle, handleCenter() - handleSize() / 2, handleCenter() + handleSize() / 2);
}

}  // namespace kvr::engine
