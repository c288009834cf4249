/*
 * Describes the full state of a match as a tree of entities plus its players and options.
 * SerializedGameState holds the root, and each SerializedEntity holds its children, so the
 * description of an entity refers back to its own type.
 */
#include "net/records/serialized_game_state.h"

#include <fmt/core.h>

#include "net/json/message_marks.h"

namespace kvr::net {

void SerializedEntity::Describe(engine::Type<SerializedEntity>& type) {
    type.Named("Quillan.messages.SerializedEntity")
        .Field("entityID", &SerializedEntity::EntityID)
        .Field("parentID", &SerializedEntity::ParentID)
        .Field("owningPlayerID", &SerializedEntity::OwningPlayerID)
        .Field("entityName", &SerializedEntity::EntityName)
        .Field("attributes", &SerializedEntity::Attributes)
        .Field("children", &SerializedEntity::Children);
}

// An entity that has no name prints an empty one, which leaves the id to tell it apart.
std::string SerializedEntity::ToString() const {
    return fmt::format("SerializedEntity ({}, {})", EntityName.value_or(""), EntityID.ToString());
}

// Carries the message mark in addition to its GameMessage base, which supplies gameID.
void SerializedGameState::Describe(engine::Type<SerializedGameState>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.SerializedGameState")
        .Mark(KvrJsonMessageAttribute{})
        .Field("entities", &SerializedGameState::Entities)
        .Field("playerAccounts", &SerializedGameState::PlayerAccounts)
        .Field("gameOptions", &SerializedGameState::GameOptions);
}

}  // namespace kvr::net
