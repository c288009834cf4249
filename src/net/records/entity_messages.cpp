/*
 * Ties the messages about a match's entities and players to the engine's type system, and turns
 * several of them into log-style text. Each Describe starts from GameMessage, whose own
 * description supplies gameID, and then pairs a field name with the member that holds it. The
 * ToString methods pass ids through core::ToText, because the ids are optional and may be unset.
 */
#include "net/records/entity_messages.h"

#include <fmt/core.h>

#include "core/text/to_text.h"

namespace kvr::net {

using engine::Type;

// The field names are strings apart from the C++ members: "entityID" stands for EntityID. Renaming
// a member leaves the described name as it was, while editing the string changes what the type
// system knows the field by.
void EntityAdded::Describe(Type<EntityAdded>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.EntityAdded")
        .Field("entityID", &EntityAdded::EntityID)
        .Field("owningPlayerID", &EntityAdded::OwningPlayerID)
        .Field("parentEntityID", &EntityAdded::ParentEntityID);
}

std::string EntityAdded::ToString() const {
    return fmt::format("[EntityAdded] EntityID: {}, OwningPlayerID: {}, ParentEntityID: {}", core::ToText(EntityID),
                       core::ToText(OwningPlayerID), core::ToText(ParentEntityID));
}

void EntityIntroduced::Describe(Type<EntityIntroduced>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.EntityIntroduced")
        .Field("attributeMap", &EntityIntroduced::AttributeMap)
        .Field("entityID", &EntityIntroduced::EntityID)
        .Field("entityName", &EntityIntroduced::EntityName);
}

// Leaves AttributeMap out of the text. An entity without a name prints nothing after "EntityName:
// ", so an absent name and an empty one look the same.
std::string EntityIntroduced::ToString() const {
    return fmt::format("[EntityIntroduced] EntityID: {}, EntityName: {}", core::ToText(EntityID),
                       EntityName.value_or(""));
}

void EntityMoved::Describe(Type<EntityMoved>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.EntityMoved")
        .Field("entityID", &EntityMoved::EntityID)
        .Field("destinationID", &EntityMoved::DestinationID)
        .Field("positionInParent", &EntityMoved::PositionInParent)
        .Field("animDuration", &EntityMoved::AnimDuration);
}

// Gives just the two ids; PositionInParent and AnimDuration are described as fields but do not
// show in the text.
std::string EntityMoved::ToString() const {
    return fmt::format("[EntityMoved] EntityID: {}, DestinationID: {}", core::ToText(EntityID),
                       core::ToText(DestinationID));
}

void EntityDestroyed::Describe(Type<EntityDestroyed>& type) {
    type.Base<GameMessage>().Named("Quillan.messages.EntityDestroyed").Field("entityID", &EntityDestroyed::EntityID);
}

std::string EntityDestroyed::ToString() const {
    return "[EntityDestroyed] EntityID: " + core::ToText(EntityID);
}

void AttributeModified::Describe(Type<AttributeModified>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.AttributeModified")
        .Field("entityID", &AttributeModified::EntityID)
        .Field("attribute", &AttributeModified::Attribute);
}

std::string AttributeModified::ToString() const {
    // Attribute can be empty and is tested before each use, since both the name and the value are
    // read through it. Without one, the text ends in "Attribute: , Value: ". Name() yields a
    // number, hence to_string.
    return fmt::format("[AttributeModified] EntityID: {}, Attribute: {}, Value: {}", core::ToText(EntityID),
                       Attribute ? std::to_string(Attribute->Name()) : "", Attribute ? Attribute->ValueAsString() : "");
}

void AttributesReset::Describe(Type<AttributesReset>& type) {
    type.Base<GameMessage>().Field("entityID", &AttributesReset::EntityID);
}

std::string AttributesReset::ToString() const {
    return "[AttributesReset] EntityID: " + core::ToText(EntityID);
}

void ActivePlayerSet::Describe(Type<ActivePlayerSet>& type) {
    type.Base<GameMessage>().Named("Quillan.messages.ActivePlayerSet").Field("accountID", &ActivePlayerSet::AccountID);
}

void Shuffled::Describe(Type<Shuffled>& type) {
    type.Base<GameMessage>().Named("Quillan.messages.Shuffled").Field("entityID", &Shuffled::EntityID);
}

void IdleResignFromGame::Describe(Type<IdleResignFromGame>& type) {
    type.Base<GameMessage>().Named("Quillan.messages.IdleResignFromGame");
}

// Named under "Quillan.actions", where the other names in these descriptions begin with
// "Quillan.messages".
void PassToPlayer::Describe(Type<PassToPlayer>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.actions.PassToPlayer")
        .Field("accountID", &PassToPlayer::AccountID)
        .Field("username", &PassToPlayer::Username);
}

}  // namespace kvr::net
