#include "boardview/register_types.h"

#include "boardview/paths/path_keys.h"
#include "engine/types/type_registry.h"

namespace kvr::boardview {

void RegisterTypes() {
    engine::Types::Register<UnitPathGroupOverride>();
}

}  // namespace kvr::boardview
