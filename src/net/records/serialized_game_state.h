#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/attributes/attribute_sets.h"
#include "net/records/game_message.h"
#include "net/records/player_records.h"

namespace kvr::net {

/// One entity of a match, with all below it.
struct SerializedEntity {
    static void Describe(engine::Type<SerializedEntity>& type);

    /// Of an entity that is not, a player knows only its id, owner and place.
    bool Introduced() const { return Attributes.has_value(); }
    std::string ToString() const;

    core::EntityID EntityID;
    /// None for the root.
    std::optional<core::EntityID> ParentID;
    std::optional<core::AccountID> OwningPlayerID;
    std::optional<std::string> EntityName;
    std::optional<data::ReadOnlyAttributes> Attributes;
    std::vector<std::shared_ptr<SerializedEntity>> Children;
};

/// The whole state of a match.
class SerializedGameState final : public GameMessage {
public:
    static void Describe(engine::Type<SerializedGameState>& type);

    /// The playmat, which is the root of all entities.
    std::shared_ptr<SerializedEntity> Entities;
    /// In seat order.
    std::vector<core::AccountID> PlayerAccounts;
    TextMap GameOptions;
};

}  // namespace kvr::net
