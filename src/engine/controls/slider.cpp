/*
 * Maps a number in a range to a share of the track, and back when the pointer moves the handle.
 * Input ends in `SetValue`, which stores, redraws and then notifies. Assigning `minValue` or
 * `maxValue` does not redraw by itself.
 */
#include "engine/controls/slider.h"

#include <cmath>

namespace kvr::engine {

void Slider::Describe(Type<Slider>& type) {
    type.Base<TrackControl>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fill", &Slider::fill)
        .Field("value", &Slider::value)
        .Operation("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float wanted) {
    const float before = value;
    SetValueWithoutNotify(wanted);
    if (value != before) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float wanted) {
    if (std::isnan(wanted)) return;
    // Rounding comes before clamping, so the result stays in range; it is whole as long as both
    // limits are.
    value = Clamp(wholeNumbers ? Round(wanted) : wanted, minValue, maxValue);
    showValue();
}

void Slider::step(float sign) {
    constexpr float stepsInRange = 10;
    SetValue(value + sign * (wholeNumbers ? 1 : (maxValue - minValue) / stepsInRange));
}

void Slider::showValue() const {
    span(fill, 0, NormalizedValue());
    // Equal anchors place the handle at a point without stretching it: 5 in a range from 0 to 20
    // puts it at 0.25.
    span(handle, NormalizedValue(), NormalizedValue());
}

}  // namespace kvr::engine
