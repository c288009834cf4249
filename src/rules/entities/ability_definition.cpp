/*
 * Puts the ability id among the attributes on both serialization paths, asking GetAbilityID at
 * that moment because it is pure virtual and the constructor cannot call it.
 */
#include "rules/entities/ability_definition.h"

#include "data/attributes/core_attributes.h"

namespace kvr::rules {

net::TargetInformations AbilityDefinition::Targets(const MatchPtr& /*match*/, const ContextPtr& /*context*/) {
    return {};
}

data::MutableAttributes AbilityDefinition::SerializeAttributes() {
    SetAttribute(data::CoreAttributes::AbilityIDAttribute, GetAbilityID());
    return Entity::SerializeAttributes();
}

void AbilityDefinition::beforeSerialize() {
    SetAttribute(data::CoreAttributes::AbilityIDAttribute, GetAbilityID());
}

}  // namespace kvr::rules
