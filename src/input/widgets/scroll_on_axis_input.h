#pragma once

#include "engine/controls/scroll_view.h"
#include "input/actions/register_global_input.h"
#include "input/detection/input_detector.h"

namespace kvr::input {

/// Scrolls the scroll view on its object, through that view's scroll bar, while its input axis is pushed.
class ScrollOnAxisInput : public RegisterGlobalInputFunction {
public:
    enum class Axis { Horizontal, Vertical };
    BOOST_DESCRIBE_NESTED_ENUM(Axis, Horizontal, Vertical)

    static void Describe(engine::Type<ScrollOnAxisInput>& type);

    /// Does nothing without a scroll bar, or with content of no size.
    void Scroll();

    /// Throws when the event system has no input detector.
    void OnStart() override;

private:
    void executeFunction() override { Scroll(); }

    float scrollMaxSpeed = 25;
    Axis scrollAxis = Axis::Vertical;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::Scrollbar> scrollBar;
    engine::Ref<InputDetector> inputDetector;
};

}  // namespace kvr::input
