#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/base/command.h"
#include "data/updates/update_manager.h"
#include "net/records/entity_messages.h"

namespace kvr::boardview {

/// Adds an entity to the mirror, last under its parent, and announces the parent.
/// Throws as it is made when the scene has no `UpdateManager`.
class ZindleEntityAddedCommand final : public commands::Command {
public:
    explicit ZindleEntityAddedCommand(std::shared_ptr<net::EntityAdded> message);

    std::optional<core::EntityID> EntityID;
    std::optional<core::EntityID> ParentEntityID;
    std::optional<core::AccountID> OwningPlayerID;

private:
    engine::Routine execute() override;

    engine::Ref<data::UpdateManager> um;
};

/// Gives an entity its name and attributes, and announces it.
class ZindleEntityIntroducedCommand final : public commands::Command {
public:
    explicit ZindleEntityIntroducedCommand(std::shared_ptr<net::EntityIntroduced> message);

    std::optional<core::EntityID> EntityID;
    std::optional<std::string> entityName;
    data::ReadOnlyAttributes Attributes;

private:
    engine::Routine execute() override;
};

/// Makes an entity a child of the destination, announcing the destination and the former parent first. The sequence
/// runner reads its fields to animate the move.
class ZindleEntityMovedCommand final : public commands::Command {
public:
    explicit ZindleEntityMovedCommand(std::shared_ptr<net::EntityMoved> message);
    ZindleEntityMovedCommand(core::EntityID entity, core::EntityID destination, int positionInParent);

    std::string ToString() const override;

    std::optional<core::EntityID> EntityID;
    std::optional<core::EntityID> DestinationID;
    /// Out of range appends.
    int PositionInParent = 0;

private:
    engine::Routine execute() override;

    engine::Ref<data::UpdateManager> um;
};

/// Changes one attribute of an entity and announces it; an entity that the mirror does not hold fails the command.
class ZindleAttributeModifiedCommand final : public commands::Command {
public:
    explicit ZindleAttributeModifiedCommand(std::shared_ptr<net::AttributeModified> message);
    ZindleAttributeModifiedCommand(core::EntityID entity, data::ReadOnlyAttribute attribute);

    std::optional<core::EntityID> EntityID;
    data::ReadOnlyAttribute Attribute;

private:
    engine::Routine execute() override;
};

/// Takes an entity and all below it out of the mirror, announcing its parent; an unknown id is passed over.
class ZindleEntityDestroyedCommand final : public commands::Command {
public:
    explicit ZindleEntityDestroyedCommand(std::shared_ptr<net::EntityDestroyed> message);

    std::optional<core::EntityID> EntityID;

private:
    engine::Routine execute() override;
};

/// Lets the match play the five entity messages as these commands.
void RegisterEntityCommands();

}  // namespace kvr::boardview
