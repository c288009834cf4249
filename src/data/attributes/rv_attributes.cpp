#include "data/attributes/rv_attributes.h"

namespace kvr::data::RVAttributes {

constinit const AttributeDefinition<SharedMap<int, int>> AccountSettings(10230);
constinit const TextDefinition Name(10140);
constinit const TextDefinition Description(10141);
constinit const AttributeDefinition<std::optional<core::AccountID>> CurrentTurnPlayer(1200110);
constinit const IntDefinition Level(10330);
constinit const AttributeDefinition<SharedList<std::shared_ptr<StackModifier>>> ModifierStack(300037);
constinit const IntDefinition OnTurn(1200070);
constinit const AttributeDefinition<SharedMap<int, int>> ChallengeProgress(1200140);
constinit const StringDefinition ScreenName(10360);
constinit const StringDefinition ScreenNameID(10361);
constinit const IntDefinition Points(1200100);
constinit const AttributeDefinition<SharedList<std::shared_ptr<OpponentReaction>>> Reactions(300076);
constinit const IntDefinition TriggerPhases(300035);
constinit const AttributeDefinition<SharedList<std::shared_ptr<IntentFitness>>> Synergies(300075);
constinit const AttributeDefinition<SharedMap<core::EntityID, std::shared_ptr<StackModifier>>> ModifierMap(300090);
constinit const BoolDefinition IsAIPlayer(300093);
constinit const AttributeDefinition<SharedList<core::ArchetypeID>> NeighborArchs(600000);
constinit const AttributeDefinition<SharedList<core::EntityID>> NeighborEntities(600001);
constinit const AttributeDefinition<SharedList<std::shared_ptr<Trigger>>> Triggers(300104);
constinit const IntDefinition SelectionCounter(600002);
constinit const AttributeDefinition<SharedList<std::string>> GeneralEvents(1200101);

DefinitionList DefinitionsList() {
    return {&AccountSettings, &Name,          &Description,       &CurrentTurnPlayer, &Level,
            &ModifierStack,   &OnTurn,        &ChallengeProgress, &ScreenName,        &ScreenNameID,
            &Points,          &Reactions,     &TriggerPhases,     &Synergies,         &ModifierMap,
            &IsAIPlayer,      &NeighborArchs, &NeighborEntities,  &Triggers,          &SelectionCounter,
            &GeneralEvents};
}

}  // namespace kvr::data::RVAttributes
