#pragma once

#include <optional>

#include "engine/canvas/graphics/text_graphic.h"
#include "ui/geometry/screen_borders.h"
#include "ui/tooltips/tooltip_activator.h"

namespace kvr::ui {

/// Shows the text of the active tooltip on a panel beside its source. The processors are components on its object.
/// "templates/ui/tooltips" is one that is ready for use.
class TooltipView final : public engine::Component {
public:
    static void Describe(engine::Type<TooltipView>& type);

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void show(const engine::Ref<ITooltipSource>& source);
    void placeBeside(const ITooltipSource& source);

    engine::Ref<BehaviourScreenBorders> borders;
    engine::Ref<core::BehaviourBounds> panel;
    engine::Ref<engine::TextGraphic> label;
    float cursorDelay = 0.5F;
    float touchDelay = 0.5F;
    float paddingInches = 0.1F;

    std::optional<TooltipActivator> activator;
    std::uint64_t shownVersion = 0;
};

}  // namespace kvr::ui
