#include "net/features/register_types.h"

#include "engine/types/type_registry.h"
#include "net/features/feature_switchboard.h"

namespace kvr::net {

void RegisterFeatureTypes() {
    engine::Types::Register<FeatureSwitchboard, GetFeatureStatuses_v2, AllFeatureStatuses_v2, FeatureIsOpen,
                            FeatureIsClosed>();
}

}  // namespace kvr::net
