#pragma once

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_registry.h"

/// The rules engine's attribute keys that accounts and clients read too; those that hold its own types belong to it.
/// They are stored and sent, so their numbers never change.
namespace kvr::data::RVAttributes {

extern const AttributeDefinition<SharedMap<int, int>> AccountSettings;
extern const TextDefinition Name;
extern const TextDefinition Description;
extern const AttributeDefinition<std::optional<core::AccountID>> CurrentTurnPlayer;
extern const IntDefinition Level;
extern const IntDefinition OnTurn;
extern const AttributeDefinition<SharedMap<int, int>> ChallengeProgress;
extern const StringDefinition ScreenName;
extern const StringDefinition ScreenNameID;
extern const IntDefinition Points;
extern const IntDefinition TriggerPhases;
extern const BoolDefinition IsAIPlayer;
extern const AttributeDefinition<SharedList<core::ArchetypeID>> NeighborArchs;
extern const AttributeDefinition<SharedList<core::EntityID>> NeighborEntities;
extern const IntDefinition SelectionCounter;
extern const AttributeDefinition<SharedList<std::string>> GeneralEvents;

/// All of the above, in order.
DefinitionList DefinitionsList();

}  // namespace kvr::data::RVAttributes
