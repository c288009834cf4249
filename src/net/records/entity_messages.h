#pragma once

#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute.h"
#include "data/attributes/attribute_sets.h"
#include "net/records/game_message.h"

/// What the server tells of the entities of a match: each message changes the client's mirror of them.
namespace kvr::net {

struct EntityAdded : GameMessage {
    static void Describe(engine::Type<EntityAdded>& type);
    std::string ToString() const override;

    std::optional<core::EntityID> EntityID;
    std::optional<core::AccountID> OwningPlayerID;
    std::optional<core::EntityID> ParentEntityID;
};

/// Tells this client what an entity is.
struct EntityIntroduced : GameMessage {
    static void Describe(engine::Type<EntityIntroduced>& type);
    std::string ToString() const override;

    data::ReadOnlyAttributes AttributeMap;
    std::optional<core::EntityID> EntityID;
    std::optional<std::string> EntityName;
};

struct EntityMoved : GameMessage {
    static void Describe(engine::Type<EntityMoved>& type);
    std::string ToString() const override;

    std::optional<core::EntityID> EntityID;
    std::optional<core::EntityID> DestinationID;
    int PositionInParent = 0;
    int AnimDuration = 0;
};

struct EntityDestroyed : GameMessage {
    static void Describe(engine::Type<EntityDestroyed>& type);
    std::string ToString() const override;

    std::optional<core::EntityID> EntityID;
};

struct AttributeModified : GameMessage {
    static void Describe(engine::Type<AttributeModified>& type);
    std::string ToString() const override;

    std::optional<core::EntityID> EntityID;
    data::ReadOnlyAttribute Attribute;
};

/// The entity is no longer known to this client.
struct AttributesReset : GameMessage {
    static void Describe(engine::Type<AttributesReset>& type);
    std::string ToString() const override;

    std::optional<core::EntityID> EntityID;
};

struct ActivePlayerSet : GameMessage {
    static void Describe(engine::Type<ActivePlayerSet>& type);

    std::optional<core::AccountID> AccountID;
};

/// The children of a container were shuffled.
struct Shuffled : GameMessage {
    static void Describe(engine::Type<Shuffled>& type);

    std::optional<core::EntityID> EntityID;
};

/// A player was resigned for being idle.
struct IdleResignFromGame : GameMessage {
    static void Describe(engine::Type<IdleResignFromGame>& type);
};

/// Hands a match played at one table to the next player.
struct PassToPlayer : GameMessage {
    static void Describe(engine::Type<PassToPlayer>& type);

    std::optional<core::AccountID> AccountID;
    std::string Username;
};

/// The server still counts this player in the match.
struct PlayerStillInGame : GameMessage {};

/// The opening hands are settled.
struct PostMulligan : GameMessage {};

}  // namespace kvr::net
