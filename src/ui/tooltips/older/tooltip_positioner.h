#pragma once

#include "ui/geometry/rect_alignment_anchor.h"
#include "ui/geometry/screen_borders.h"
#include "ui/tooltips/tooltip_source.h"

namespace kvr::ui::older {

/// Puts a tooltip beside its source, on the other side where the preferred one lacks room, and inside the borders.
class DefaultTooltipPositioner {
public:
    enum class HorizontalBehaviour { PreferRight, PreferLeft };
    enum class VerticalBehaviour { Center, AlignTopEdges, AlignBottomEdges };

    /// Tooltips stand as far from the borders' camera as the borders' object does. Their bounds are in the space of
    /// `parent`, which stands at that distance too, on the world's z axis.
    DefaultTooltipPositioner(engine::Ref<BehaviourScreenBorders> borders, engine::Ref<engine::Transform> parent)
        : borders(std::move(borders)), parent(std::move(parent)) {}

    /// In the world.
    engine::Vector3 GetPosition(const ui::ITooltipSource& source, const core::BehaviourBounds& tooltipBounds) const;

    /// The gap between source and tooltip.
    float PaddingInches = 0;
    HorizontalBehaviour Horizontal = HorizontalBehaviour::PreferRight;
    VerticalBehaviour Vertical = VerticalBehaviour::Center;

private:
    RectAlignmentAnchor::Anchor anchorOn(bool right) const;
    /// In pixels from the tooltip's own position.
    core::ScreenRect screenExtent(const engine::Bounds& bounds) const;

    engine::Ref<BehaviourScreenBorders> borders;
    engine::Ref<engine::Transform> parent;
};

}  // namespace kvr::ui::older
