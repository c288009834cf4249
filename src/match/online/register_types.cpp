#include "match/online/register_types.h"

#include "engine/types/type_registry.h"
#include "match/online/quillan_online_match.h"

namespace kvr::match {

void RegisterOnlineTypes() {
    engine::Types::Register<QuillanMatch, QuillanOnlineMatch>();
}

}  // namespace kvr::match
