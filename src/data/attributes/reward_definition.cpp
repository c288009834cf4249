/*
 * Registers the fields of a reward under their serialized names and renders a reward as readable
 * text.
 */
#include "data/attributes/reward_definition.h"

#include "core/text/format.h"
#include "core/types/type_hinting.h"

namespace kvr::data {

void RewardDefinition::Describe(engine::Type<RewardDefinition>& type) {
    type.Mark(core::TypeHintingAttribute{"name"})
        .Field("rewardType", &RewardDefinition::RewardType)
        .Field("rewardAmount", &RewardDefinition::RewardAmount)
        .Field("flavor", &RewardDefinition::Flavor);
}

std::string RewardDefinition::ToString() const {
    // `typeid` of the dereferenced `this` gives the dynamic class, so a `NoReward` shows its own
    // name without an override.
    return core::Format("[RewardDefinition] Type {0}, RewardType {1}, Amount {2}, Flavor {3}",
                        engine::TypeOf(typeid(*this)).name, RewardType, RewardAmount, Flavor);
}

}  // namespace kvr::data
