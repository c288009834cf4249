#pragma once

#include "engine/controls/track_control.h"

namespace kvr::engine {

/// Chooses a number from a range.
class Slider : public TrackControl {
public:
    static void Describe(Type<Slider>& type);

    float Value() const { return value; }
    /// Clamps to the range. A change raises `onValueChanged` inside this call.
    void SetValue(float wanted);
    void SetValueWithoutNotify(float wanted);
    /// From 0 at `minValue` to 1 at `maxValue`.
    float NormalizedValue() const { return InverseLerp(minValue, maxValue, value); }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    /// Stretched over its parent as far as the value goes.
    Ref<RectTransform> fill;

protected:
    float handleCenter() const override { return NormalizedValue(); }
    void moveHandleTo(float center) override { SetValue(Lerp(minValue, maxValue, center)); }
    void step(float sign) override;
    void showValue() const override;

private:
    float value = 0;
};

}  // namespace kvr::engine
