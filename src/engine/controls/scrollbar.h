#pragma once

#include "engine/controls/track_control.h"

namespace kvr::engine {

/// Shows and chooses which part of something long is in view.
class Scrollbar : public TrackControl {
public:
    static void Describe(Type<Scrollbar>& type);

    /// From 0 to 1.
    float Value() const { return value; }
    /// Clamps. A change raises `onValueChanged` inside this call.
    void SetValue(float wanted);
    void SetValueWithoutNotify(float wanted);
    /// The share of the whole that is in view.
    float Size() const { return size; }
    void SetSize(float share);

    /// The share of the track below which the handle does not shrink.
    float minHandleSize = 0.08F;

protected:
    float handleCenter() const override { return Lerp(handleSize() / 2, 1 - handleSize() / 2, value); }
    void moveHandleTo(float center) override;
    void step(float sign) override;
    void showValue() const override;

private:
    float handleSize() const { return std::max(size, minHandleSize); }

    float value = 0;
    float size = 0.2F;
};

}  // namespace kvr::engine
