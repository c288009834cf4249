#pragma once

#include "input/clicks/click_util.h"
#include "input/presses/press_processors.h"

namespace kvr::input {

/// Recognises the clicks and long presses of one button, or of one finger at a time, on one transform.
class ClickRecognizer {
public:
    ClickRecognizer(engine::Ref<engine::Transform> transform, const IClickConfig& config)
        : transform(std::move(transform)), config(&config) {}

    /// Absent while nothing is down.
    const PressPtr& ActivePress() const { return activePress; }
    /// When the time for the next click of a run is over.
    float RunEndTime() const { return lastUpTimeUnscaled + config->ClickConsecutiveTimeout(); }

    void Start(PressPtr press);
    void End();
    void UpdateLongPress(float unscaledTime);

private:
    template <class E>
    void dispatch(const PressPtr& press, auto... details) const;

    engine::Ref<engine::Transform> transform;
    const IClickConfig* config;
    PressPtr activePress;
    int consecutive = 0;
    bool isLongPress = false;
    bool isLongPressSloppy = false;
    float lastUpTimeUnscaled = 0;
    engine::Vector2 lastClickPosition{0};
};

/// Recognises each mouse button by itself. The configuration must outlive it.
class MouseClickProcessor final : public TransformPressProcessor {
public:
    MouseClickProcessor(engine::Ref<engine::Transform> transform, const IClickConfig& config)
        : TransformPressProcessor(std::move(transform)), config(config) {}

    /// Throws `InvalidOperationException` for a start or an end that does not fit the button's state.
    void Process(PressEvent& event) override;
    void Update(float unscaledTime) override;

private:
    const IClickConfig& config;
    engine::OrderedMap<core::MouseButton, ClickRecognizer> buttons;
};

/// Follows one finger at a time, and passes over the others. The configuration must outlive it.
class SingleTouchClickProcessor final : public TransformPressProcessor {
public:
    SingleTouchClickProcessor(const engine::Ref<engine::Transform>& transform, const IClickConfig& config)
        : TransformPressProcessor(transform), finger(transform, config) {}

    void Process(PressEvent& event) override;
    void Update(float unscaledTime) override;

private:
    ClickRecognizer finger;
};

}  // namespace kvr::input
