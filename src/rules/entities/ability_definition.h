#pragma once

#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "net/selection/target_information.h"
#include "rules/base/entity.h"
#include "rules/costs/costs.h"

namespace kvr::rules {

/// An ability that an entity can use: its effect, its cost and the steps of its targets.
class AbilityDefinition : public Entity {
public:
    AbilityDefinition(const MatchPtr& match, std::string name, const PlayerEntityPtr& owningPlayer)
        : Entity(match, owningPlayer, nullptr, std::move(name)) {}
    AbilityDefinition(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                      const EntityPtr& parent)
        : Entity(std::move(record), match, parent) {}

    /// The effect: an action, or a sequence whose steps yield actions.
    virtual engine::SequencePtr Action(const MatchPtr& match, const ContextPtr& context) = 0;
    virtual CostPtr Cost(const MatchPtr& match, const ContextPtr& context) = 0;
    /// None by default.
    virtual net::TargetInformations Targets(const MatchPtr& match, const ContextPtr& context);
    virtual core::AbilityID GetAbilityID() const = 0;
    virtual core::EntityID GetSourceEntityID() const { return EntityID; }
    virtual std::optional<std::string> GetAbilityKind() const { return std::nullopt; }

    /// Sets its own ability id first.
    data::MutableAttributes SerializeAttributes() override;
    std::string ToString() const override { return Name + " [" + EntityID.ToString() + "]"; }

protected:
    void beforeSerialize() override;
};

}  // namespace kvr::rules
