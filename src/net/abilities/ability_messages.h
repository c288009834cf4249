#pragma once

#include <vector>

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute.h"
#include "net/cache/checksum_messages.h"

namespace kvr::net {

using AbilityDefinitions = std::vector<std::pair<core::AbilityID, data::AttributeList>>;

struct GetAllAbilitiesList : CacheableDataRequest {
    GetAllAbilitiesList() : CacheableDataRequest("AbilityDefinitions") {}
};

struct AllAbilitiesFound : NetworkMessageEvent, IMergeableMessage {
    static void Describe(engine::Type<AllAbilitiesFound>& type);

    /// Their lists, one after another. Throws `InvalidCastException` for a message of another class.
    MessagePtr MergeMessages(const std::vector<MessagePtr>& messages) const override;

    AbilityDefinitions Abilities;
};

// These three never travel: whoever applies a change dispatches them through the session provider.

struct AddAbilities : core::KVREvent {
    AbilityDefinitions Abilities;
};

struct UpdateAbilities : core::KVREvent {
    AbilityDefinitions Abilities;
};

struct DeleteAbilities : core::KVREvent {
    std::vector<core::AbilityID> Abilities;
};

}  // namespace kvr::net
