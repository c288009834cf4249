#pragma once

#include "input/presses/input_manager.h"
#include "ui/tooltips/tooltip_activator.h"

namespace kvr::ui::older {

class ITooltipPressProcessor : public virtual ui::ITooltipPressProcessor {};

/// Follows the source under the cursor while nothing is pressed, or the one on which the only finger went down.
/// Every read brings it up to date for the frame, and its version moves in every frame in which it has a tooltip.
class InputManagerTooltipProcessor final : public engine::Component,
                                           public core::VersionedModel,
                                           public ITooltipPressProcessor {
public:
    /// In real time.
    float TooltipAge() override;
    bool TooltipIsTouch() override { return CurrentTooltip() && activeTouch; }
    engine::Ref<ui::ITooltipSource> CurrentTooltip() override;
    std::uint64_t Version() override;

    void OnStart() override;

private:
    void onPressStarted(input::PressStartedEvent& event);
    void onPressEnded() { activeTouch = nullptr; }
    void update();
    const input::InputSample* currentSample() const;

    engine::Ref<input::InputManager> input;
    input::TouchPressPtr activeTouch;
    engine::Ref<ui::ITooltipSource> currentTooltip;
    float tooltipStartRealtime = 0;
    float tooltipAge = 0;
    int lastUpdated = -1;
};

class DefaultTooltipActivator final : public TooltipActivator {
public:
    DefaultTooltipActivator(float cursorDelay, float touchDelay, Processors processors);
};

}  // namespace kvr::ui::older
