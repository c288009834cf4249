/*
 * Makes the tooltip components known to the type registry, the current ones first and then the
 * older family.
 */
#include "ui/tooltips/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/tooltips/older/tooltip_processor.h"
#include "ui/tooltips/older/tooltip_sources.h"
#include "ui/tooltips/tooltip_view.h"

namespace kvr::ui {

using namespace engine;

void RegisterTooltipTypes() {
    Types::Register<StringTooltipSource, TooltipDelayOverride, TooltipView>();
    // The qualifier keeps the older `StringTooltipSource` and `TooltipDelayOverride` apart from
    // their namesakes registered above.
    Types::Register<older::StringTooltipSource, older::SelectableStringTooltipSource,
                    older::InteractableButtonTooltipSource, older::ToggleActiveTooltipSource,
                    older::TooltipDelayOverride, older::InputManagerTooltipProcessor>();
}

}  // namespace kvr::ui
