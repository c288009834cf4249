#include "net/drafts/register_types.h"

#include "engine/types/type_registry.h"
#include "net/drafts/draft_provider.h"

namespace kvr::net {

void RegisterDraftTypes() {
    engine::Types::Register<DraftProvider, GetActiveDrafts, ActiveDrafts, DraftStateUpdated, DraftEnded>();
}

}  // namespace kvr::net
