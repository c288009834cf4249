#include "ui/tooltips/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/tooltips/tooltip_source.h"

namespace kvr::ui {

void RegisterTooltipTypes() {
    engine::Types::Register<StringTooltipSource>();
}

}  // namespace kvr::ui
