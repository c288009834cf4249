/*
 * Defines the draft messages and the polymorphic state they carry. `GetActiveDrafts` asks for the
 * list and `ActiveDrafts` answers with the states by entry id; then `DraftStateUpdated` brings a
 * new state for one draft and `DraftEnded` closes one. The three base classes have protected
 * constructors, so only derived objects exist.
 */
#pragma once

#include <vector>

#include "core/ids/id_kinds.h"
#include "data/attributes/reward_definition.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

struct SerializableDraftCollectionInfo {
    static void Describe(engine::Type<SerializableDraftCollectionInfo>& type);

    std::vector<std::pair<core::ArchetypeID, bool>> PreviousPicks;
};

// The game that runs drafts derives its own classes from these three. On the wire each names its class under "name".

class DraftSubState {
public:
    static void Describe(engine::Type<DraftSubState>& type);
    virtual ~DraftSubState() = default;

protected:
    DraftSubState() = default;
};

class DraftResult {
public:
    static void Describe(engine::Type<DraftResult>& type);
    virtual ~DraftResult() = default;

protected:
    DraftResult() = default;
};

class DraftUserState {
public:
    static void Describe(engine::Type<DraftUserState>& type);
    virtual ~DraftUserState() = default;

    std::shared_ptr<DraftSubState> CurrentSubState;
    SerializableDraftCollectionInfo Collection;

protected:
    DraftUserState() = default;
};

struct GetActiveDrafts : NetworkMessageEvent {};

struct ActiveDrafts : NetworkMessageEvent {
    static void Describe(engine::Type<ActiveDrafts>& type);

    // One null state makes `HeskDraftSource` throw before the provider receives the list.
    engine::OrderedMap<core::DraftEntryID, std::shared_ptr<DraftUserState>> States;
};

struct DraftStateUpdated : NetworkMessageEvent {
    static void Describe(engine::Type<DraftStateUpdated>& type);

    core::DraftEntryID InstanceID;
    // Must not be null, since `DraftVersionModel::UpdateState` throws without a state.
    std::shared_ptr<DraftUserState> State;
};

struct DraftEnded : NetworkMessageEvent {
    static void Describe(engine::Type<DraftEnded>& type);

    core::DraftEntryID InstanceID;
    // `DraftProvider` reads only the id of this message, and keeps neither the result nor the
    // rewards.
    std::shared_ptr<DraftResult> Result;
    std::vector<std::shared_ptr<data::RewardDefinition>> ChestRewards;
    std::vector<std::shared_ptr<data::RewardDefinition>> Rewards;
};

}  // namespace kvr::net
