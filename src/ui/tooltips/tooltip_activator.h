#pragma once

#include <vector>

#include "ui/tooltips/tooltip_source.h"

namespace kvr::ui {

/// Tells which source is under the pointer, and for how long it has been. Derive from it virtually.
class ITooltipPressProcessor : public virtual core::IVersionedModel {
public:
    /// In seconds.
    virtual float TooltipAge() = 0;
    virtual bool TooltipIsTouch() = 0;
    virtual engine::Ref<ITooltipSource> CurrentTooltip() = 0;
};

/// Gives the source on its object delays of its own; a negative one leaves the activator's.
class TooltipDelayOverride final : public engine::Component {
public:
    static void Describe(engine::Type<TooltipDelayOverride>& type);

    float CursorDelay = -1;
    float TouchDelay = -1;
};

/// Names the tooltip to show: that of the first processor that has one, once it is as old as the delay. Its version
/// moves when the active tooltip changes, and with that tooltip's data.
class TooltipActivator : public core::VersionedModel {
public:
    using Processors = std::vector<engine::Ref<ITooltipPressProcessor>>;

    TooltipActivator(float cursorDelay, float touchDelay, Processors processors)
        : CursorDelay(cursorDelay), TouchDelay(touchDelay), processors(std::move(processors)) {}

    engine::Ref<ITooltipSource> ActiveTooltip();
    std::uint64_t Version() override;

    float CursorDelay;
    float TouchDelay;

private:
    void updateTooltip();
    bool processorsChanged();
    void remember(const engine::Ref<ITooltipSource>& candidate);
    float delayFor(bool touch) const;

    const Processors processors;
    engine::Ref<ITooltipSource> activeTooltip;
    /// The sum of the processors' versions.
    std::uint64_t cached = 0;
    /// The last candidate, with what is known of it.
    engine::Ref<ITooltipSource> cachedTooltip;
    std::uint64_t cachedTooltipVersion = 0;
    engine::Ref<TooltipDelayOverride> delayOverride;
};

}  // namespace kvr::ui
