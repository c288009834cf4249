#pragma once

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_registry.h"
#include "data/attributes/stack_modifier.h"
#include "data/rules/intent_fitness.h"
#include "data/rules/opponent_reaction.h"
#include "data/rules/trigger.h"

/// The rules engine's attribute keys, which accounts and clients read too. They are stored and sent, so their numbers
/// never change.
namespace kvr::data::RVAttributes {

extern const AttributeDefinition<SharedMap<int, int>> AccountSettings;
extern const TextDefinition Name;
extern const TextDefinition Description;
extern const AttributeDefinition<std::optional<core::AccountID>> CurrentTurnPlayer;
extern const IntDefinition Level;
extern const AttributeDefinition<SharedList<std::shared_ptr<StackModifier>>> ModifierStack;
extern const IntDefinition OnTurn;
extern const AttributeDefinition<SharedMap<int, int>> ChallengeProgress;
extern const StringDefinition ScreenName;
extern const StringDefinition ScreenNameID;
extern const IntDefinition Points;
extern const AttributeDefinition<SharedList<std::shared_ptr<OpponentReaction>>> Reactions;
extern const IntDefinition TriggerPhases;
extern const AttributeDefinition<SharedList<std::shared_ptr<IntentFitness>>> Synergies;
extern const AttributeDefinition<SharedMap<core::EntityID, std::shared_ptr<StackModifier>>> ModifierMap;
extern const BoolDefinition IsAIPlayer;
extern const AttributeDefinition<SharedList<core::ArchetypeID>> NeighborArchs;
extern const AttributeDefinition<SharedList<core::EntityID>> NeighborEntities;
/// The playmat's subscriptions to phases.
extern const AttributeDefinition<SharedList<std::shared_ptr<Trigger>>> Triggers;
extern const IntDefinition SelectionCounter;
extern const AttributeDefinition<SharedList<std::string>> GeneralEvents;

/// All of the above, in order.
DefinitionList DefinitionsList();

}  // namespace kvr::data::RVAttributes
