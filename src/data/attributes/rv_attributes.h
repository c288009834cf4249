#pragma once

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_registry.h"
#include "data/attributes/stack_modifier.h"
#include "data/rules/intent_fitness.h"
#include "data/rules/opponent_reaction.h"
#include "data/rules/trigger.h"

/// The rules engine's attribute keys, which accounts and clients read too. They are stored and sent, so their numbers
/// never change. Each is written once, in this table, as its name, its number and its definition's class; the
/// declarations, the definitions and the list of all of them are made from it.
#define KVR_RV_ATTRIBUTES(X)                                                                                  \
    X(AccountSettings, 10230, AttributeDefinition<SharedMap<int, int>>)                                       \
    X(Name, 10140, TextDefinition)                                                                            \
    X(Description, 10141, TextDefinition)                                                                     \
    X(CurrentTurnPlayer, 1200110, AttributeDefinition<std::optional<core::AccountID>>)                        \
    X(Level, 10330, IntDefinition)                                                                            \
    X(ModifierStack, 300037, AttributeDefinition<SharedList<std::shared_ptr<StackModifier>>>)                 \
    X(OnTurn, 1200070, IntDefinition)                                                                         \
    X(ChallengeProgress, 1200140, AttributeDefinition<SharedMap<int, int>>)                                   \
    X(ScreenName, 10360, StringDefinition)                                                                    \
    X(ScreenNameID, 10361, StringDefinition)                                                                  \
    X(Points, 1200100, IntDefinition)                                                                         \
    X(Reactions, 300076, AttributeDefinition<SharedList<std::shared_ptr<OpponentReaction>>>)                  \
    X(TriggerPhases, 300035, IntDefinition)                                                                   \
    X(Synergies, 300075, AttributeDefinition<SharedList<std::shared_ptr<IntentFitness>>>)                     \
    X(ModifierMap, 300090, AttributeDefinition<SharedMap<core::EntityID, std::shared_ptr<StackModifier>>>)    \
    X(IsAIPlayer, 300093, BoolDefinition)                                                                     \
    X(NeighborArchs, 600000, AttributeDefinition<SharedList<core::ArchetypeID>>)                              \
    X(NeighborEntities, 600001, AttributeDefinition<SharedList<core::EntityID>>)                              \
    X(Triggers, 300104,                                                                                       \
      AttributeDefinition<SharedList<std::shared_ptr<Trigger>>>) /* The playmat's subscriptions to phases. */ \
    X(SelectionCounter, 600002, IntDefinition)                                                                \
    X(GeneralEvents, 1200101, AttributeDefinition<SharedList<std::string>>)

namespace kvr::data::RVAttributes {

#define KVR_RV_ATTRIBUTE_DECLARATION(name, key, ...) extern const __VA_ARGS__ name;
KVR_RV_ATTRIBUTES(KVR_RV_ATTRIBUTE_DECLARATION)
#undef KVR_RV_ATTRIBUTE_DECLARATION

/// All of the above, in order.
DefinitionList DefinitionsList();

}  // namespace kvr::data::RVAttributes
