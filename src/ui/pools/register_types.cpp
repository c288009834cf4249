/*
 * Hands the pool manager and the poolable item to the type registry.
 */
#include "ui/pools/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/pools/pool_manager.h"

namespace kvr::ui {

using namespace engine;

void RegisterPoolTypes() {
    Types::Register<PoolManager, PoolableItem>();
}

}  // namespace kvr::ui
