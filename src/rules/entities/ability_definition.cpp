#include "rules/entities/ability_definition.h"

#include "data/attributes/core_attributes.h"

namespace kvr::rules {

net::TargetInformations AbilityDefinition::Targets(const MatchPtr& /*match*/, const ContextPtr& /*context*/) {
    return {};
}

data::MutableAttributes AbilityDefinition::SerializeAttributes() const {
    data::MutableAttributes attributes = Entity::SerializeAttributes();
    attributes.SetAttribute(*data::CoreAttributes::AbilityIDAttribute.Factory(GetAbilityID()));
    return attributes;
}

void AbilityDefinition::beforeSerialize() {
    SetAttribute(data::CoreAttributes::AbilityIDAttribute, GetAbilityID());
}

}  // namespace kvr::rules
