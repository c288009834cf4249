/*
 * Gives the type registry a view manager whose description adds no fields to its base type's.
 */
#include "support/playmat/board_stand_ins.h"

#include "engine/types/type_registry.h"

namespace kvr::testing {

void PlaymatViewManager::Describe(engine::Type<PlaymatViewManager>& type) {
    type.Base<boardview::ViewManager>();
}

void RegisterPlaymatStandIns() {
    engine::Types::Register<PlaymatViewManager>();
}

}  // namespace kvr::testing
