/*
 * Turns the server's entity messages into commands that change the local mirror of the match's
 * entities. A constructor copies what it needs out of the message, and `execute` later checks the
 * optional values, changes the mirror and hands the entities concerned to the `UpdateManager`. The
 * commands for adding, moving and destroying announce parents, since it is their children that
 * change; the other two announce the entity itself. `RegisterEntityCommands` ties each message
 * type to its command.
 */
#include "boardview/commands/entity_commands.h"

#include "core/services/finder.h"
#include "core/text/format.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities_provider.h"

namespace kvr::boardview {

using namespace engine;

namespace {

// Fetched anew by each `execute`, not stored at construction, so a command works on the mirror
// that is current when it runs.
std::shared_ptr<match::Entities> mirror() {
    return match::EntitiesProvider::Find()->Entities();
}

template <class T>
const T& required(const std::optional<T>& value, const char* name) {
    // The name ends up in the exception and tells which field of the message was unset.
    if (!value) throw ArgumentNullException(name);
    return *value;
}

template <class Message>
const Message& message(const std::shared_ptr<Message>& message) {
    if (!message) throw ArgumentNullException("message");
    return *message;
}

}  // namespace

ZindleEntityAddedCommand::ZindleEntityAddedCommand(std::shared_ptr<net::EntityAdded> added)
    : EntityID(message(added).EntityID),
      ParentEntityID(added->ParentEntityID),
      OwningPlayerID(added->OwningPlayerID),
      um(core::Finder::FindOrThrow<data::UpdateManager>()) {}

Routine ZindleEntityAddedCommand::execute() {
    const auto entities = mirror();
    entities->Add(required(EntityID, "EntityID"), OwningPlayerID, ParentEntityID);
    // The root has no parent to announce.
    if (ParentEntityID) um->Add(*(*entities)[*ParentEntityID]);
    co_return;
}

ZindleEntityIntroducedCommand::ZindleEntityIntroducedCommand(std::shared_ptr<net::EntityIntroduced> introduced)
    : EntityID(message(introduced).EntityID),
      entityName(introduced->EntityName),
      Attributes(introduced->AttributeMap) {}

Routine ZindleEntityIntroducedCommand::execute() {
    const auto entities = mirror();
    // The ID goes in unchecked, unlike in the other commands. An entity that has no ID, or that
    // the mirror doesn't hold afterwards, is simply not announced.
    entities->Introduce(EntityID, entityName, &Attributes);
    data::EntityPtr entity;
    if (EntityID && entities->TryGetValue(*EntityID, entity)) {
        core::Finder::FindOrThrow<data::UpdateManager>()->Add(*entity);
    }
    co_return;
}

ZindleEntityMovedCommand::ZindleEntityMovedCommand(std::shared_ptr<net::EntityMoved> moved)
    : EntityID(message(moved).EntityID),
      DestinationID(moved->DestinationID),
      PositionInParent(moved->PositionInParent),
      um(core::Finder::FindOrThrow<data::UpdateManager>()) {}

// Moves an entity without a server message. Both IDs are set here, so the checks in `execute` for
// unset ones can't fail.
ZindleEntityMovedCommand::ZindleEntityMovedCommand(core::EntityID entity, core::EntityID destination,
                                                   int positionInParent)
    : EntityID(entity),
      DestinationID(destination),
      PositionInParent(positionInParent),
      um(core::Finder::FindOrThrow<data::UpdateManager>()) {}

std::string ZindleEntityMovedCommand::ToString() const {
    return core::Format("[EntityMovedCommand {0} , destination={1}, PositionInParent={2}]", EntityID, DestinationID,
                        PositionInParent);
}

Routine ZindleEntityMovedCommand::execute() {
    const auto entities = mirror();
    // Both entities are looked up before anything changes, so an unset ID throws while the mirror
    // is still as it was.
    const data::EntityPtr destination = (*entities)[required(DestinationID, "DestinationID")];
    const data::EntityPtr entity = (*entities)[required(EntityID, "EntityID")];
    um->Add(*destination);
    // The old parent has to be read before `AddChild` puts the entity under the new one. Moving
    // entity 7 from 3 to 5 announces 5, then 3. A move within one parent announces that parent
    // twice.
    if (const data::EntityPtr parent = entity->Parent()) um->Add(*parent);
    destination->AddChild(entity, PositionInParent);
    co_return;
}

ZindleAttributeModifiedCommand::ZindleAttributeModifiedCommand(std::shared_ptr<net::AttributeModified> modified)
    : EntityID(message(modified).EntityID), Attribute(modified->Attribute) {}

ZindleAttributeModifiedCommand::ZindleAttributeModifiedCommand(core::EntityID entity, data::ReadOnlyAttribute attribute)
    : EntityID(entity), Attribute(std::move(attribute)) {}

Routine ZindleAttributeModifiedCommand::execute() {
    const auto entities = mirror();
    const core::EntityID& id = required(EntityID, "EntityID");
    // Checked ahead of the change, so a message without an attribute leaves the mirror untouched.
    if (!Attribute) throw ArgumentNullException("Attribute");
    // The mirror warns of an entity that it does not hold; the lookup for the announcement then fails the command.
    entities->ModifyAttribute(id, *Attribute);
    const auto um = core::Finder::FindOrThrow<data::UpdateManager>();
    um->Add(*(*entities)[id]);
    co_return;
}

ZindleEntityDestroyedCommand::ZindleEntityDestroyedCommand(std::shared_ptr<net::EntityDestroyed> destroyed)
    : EntityID(message(destroyed).EntityID) {}

Routine ZindleEntityDestroyedCommand::execute() {
    const auto entities = core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities();
    const core::EntityID& id = required(EntityID, "EntityID");
    data::EntityPtr entity;
    // The parent is announced before the removal, while the entity can still be found and asked
    // for it. An unknown entity has no parent to announce, but `Remove` is called all the same.
    if (entities->TryGetValue(id, entity)) {
        const auto um = core::Finder::FindOrThrow<data::UpdateManager>();
        if (const data::EntityPtr parent = entity->Parent()) um->Add(*parent);
    }
    entities->Remove(id);
    co_return;
}

void RegisterEntityCommands() {
    using match::MessageCommands;
    // A new kind of entity message needs its own line here, beside its command class.
    MessageCommands::Register<ZindleEntityAddedCommand, net::EntityAdded>();
    MessageCommands::Register<ZindleEntityIntroducedCommand, net::EntityIntroduced>();
    MessageCommands::Register<ZindleEntityMovedCommand, net::EntityMoved>();
    MessageCommands::Register<ZindleAttributeModifiedCommand, net::AttributeModified>();
    MessageCommands::Register<ZindleEntityDestroyedCommand, net::EntityDestroyed>();
}

}  // namespace kvr::boardview
