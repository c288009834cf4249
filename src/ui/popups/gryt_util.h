#pragma once

#include <optional>
#include <span>

#include "ui/popups/gryt.h"

/// The one rule by which pop-ups are placed.
namespace kvr::ui::GrytUtil {

using OffsetSources = std::span<const engine::Ref<IGrytContentPositionOffsetSource>>;

/// Lets each enabled offset source move the point in turn, then pulls the content back into the bounds. On an axis on
/// which it does not fit, it is centred.
engine::Vector2 GetAdjustedGrytContentPosition(IGrytContent& content, engine::Vector2 contentScreenPosition,
                                               const IGrytSource& source,
                                               const std::optional<core::ScreenRect>& outerBounds,
                                               OffsetSources offsetSources = {});
void SetAndAdjustContentPosition(IGrytContent& content, engine::Vector2 contentScreenPosition,
                                 const IGrytSource& source, const std::optional<core::ScreenRect>& outerBounds,
                                 OffsetSources offsetSources = {});

}  // namespace kvr::ui::GrytUtil
