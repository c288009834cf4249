/*
 * Makes the library's classes known to the engine's type registry, in one call per group of
 * related classes.
 */
#include "data/register_types.h"

#include "data/attributes/reward_definition.h"
#include "data/attributes/stack_modifier.h"
#include "data/entities/entity_component.h"
#include "data/lookup/named_groups.h"
#include "data/rules/intent_fitness.h"
#include "data/rules/opponent_reaction.h"
#include "data/rules/trigger.h"
#include "data/updates/managed_data_provider.h"
#include "data/views/subscription_provider.h"
#include "data/views/versioned_parent_transform.h"
#include "engine/types/type_registry.h"

namespace kvr::data {

void RegisterTypes() {
    engine::Types::Register<NoReward, RendererHelper>();
    engine::Types::Register<UpdateManager, DirtyBehaviour, ManagedDataProvider>();
    engine::Types::Register<SubscriptionProvider, VersionedParentTransform>();
    engine::Types::Register<EntityComponent>();
    // Trigger, OpponentReaction and IntentFitness are plain structs whose static `Describe` sets
    // the name, such as Quillan.triggers.Trigger, which differs from the C++ one.
    engine::Types::Register<StackModifier, StackModifierItem, Trigger, OpponentReaction, IntentFitness>();
}

}  // namespace kvr::data
