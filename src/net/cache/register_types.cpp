/*
 * Registers the cache component together with the three messages that it listens for.
 */
#include "net/cache/register_types.h"

#include "engine/types/type_registry.h"
#include "net/cache/cached_data_provider.h"

namespace kvr::net {

void RegisterCacheTypes() {
    engine::Types::Register<CachedDataProvider, ChecksumMatch, ChecksumDiff, GetChecksummedDataError>();
}

}  // namespace kvr::net
