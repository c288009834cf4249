#pragma once

#include <array>

#include "input/clicks/click_events.h"
#include "input/clicks/click_util.h"

namespace kvr::input {

/// Tells each transform under a press of its down, up, click and long press. It stands on the input manager's object.
/// Its slops are set in inches, so that a finger may stray equally far on every screen.
class ClickDispatcher : public engine::Component, public IClickConfig {
public:
    static void Describe(engine::Type<ClickDispatcher>& type);
    /// Throws when the scene has none.
    static engine::Ref<ClickDispatcher> Find();

    ClickDispatcher();

    float ClickSlop() const override;
    float ClickTimeout() const override { return clickTimeout; }
    float ClickConsecutiveSlop() const override;
    float ClickConsecutiveTimeout() const override { return clickConsecutiveTimeout; }
    float LongPressTimeout() const override { return longPressTimeout; }
    float LongPressSlop() const override;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    float clickSlopInches = 0.3F;
    float clickTimeout = 0.25F;
    float clickConsecutiveSlopInches = 0.3F;
    float clickConsecutiveTimeout = 0.25F;
    float longPressSlopInches = 0.3F;
    float longPressTimeout = 0.25F;
    /// The mouse's, then the fingers'.
    std::array<PressProcessors, 2> processors;
};

}  // namespace kvr::input
