/*
 * Gives the draft messages their wire names, and marks the state, sub-state and result classes so
 * that the data itself names the concrete class. The messages hold these as shared pointers to the
 * base, which is why the hint is needed to read them back.
 */
#include "net/drafts/draft_messages.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

void ActiveDrafts::Describe(Type<ActiveDrafts>& type) {
    type.Base<NetworkMessageEvent>().Field("states", &ActiveDrafts::States);
}

void DraftStateUpdated::Describe(Type<DraftStateUpdated>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("instanceID", &DraftStateUpdated::InstanceID)
        .Field("state", &DraftStateUpdated::State);
}

void DraftEnded::Describe(Type<DraftEnded>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("instanceID", &DraftEnded::InstanceID)
        .Field("result", &DraftEnded::Result)
        .Field("chestRewards", &DraftEnded::ChestRewards)
        .Field("rewards", &DraftEnded::Rewards);
}

// Both halves of each pair travel, though `DraftCollectionInfo` keeps only the card id.
void SerializableDraftCollectionInfo::Describe(Type<SerializableDraftCollectionInfo>& type) {
    type.Field("previousPicks", &SerializableDraftCollectionInfo::PreviousPicks);
}

// There are no fields at this level; a derived class has to describe its own.
void DraftSubState::Describe(Type<DraftSubState>& type) {
    type.Mark(TypeHintingAttribute{"name"});
}

void DraftResult::Describe(Type<DraftResult>& type) {
    type.Mark(TypeHintingAttribute{"name"});
}

void DraftUserState::Describe(Type<DraftUserState>& type) {
    type.Mark(TypeHintingAttribute{"name"})
        .Field("currentSubState", &DraftUserState::CurrentSubState)
        .Field("collection", &DraftUserState::Collection);
}

}  // namespace kvr::net
