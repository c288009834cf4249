#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "data/rules/trigger.h"
#include "engine/base/ordered_map.h"
#include "rules/base/entity.h"
#include "rules/costs/costs.h"

namespace kvr::rules {

/// What a subscription runs when its phase is published: a sequence whose steps yield actions, each asked for only
/// after the one before has run.
using OnTrigger = std::function<engine::SequencePtr(int phase, const MatchPtr& match, const ContextPtr& context)>;
using TriggerPtr = std::shared_ptr<data::Trigger>;

/// A subscription of that source to that phase.
TriggerPtr MakeTrigger(const core::EntityID& source, int phase, OnTrigger onTrigger);
/// Null for one that was read back and not bound again.
const OnTrigger* OnTriggerOf(const data::Trigger& trigger);
void Bind(data::Trigger& trigger, OnTrigger onTrigger);

/// The subscriptions of one match to its phases, mirrored in the playmat's `Triggers` so that they travel with it.
class TriggerPublisher {
public:
    explicit TriggerPublisher(const MatchPtr& match) : match(match) {}

    /// Reads the subscriptions back from the playmat and has each source bind its own again. Throws
    /// `KeyNotFoundException` for a source that the match lacks, and `InvalidCastException` for one that is no
    /// `TriggerDefinition`.
    void Init();
    /// Once for each object. Throws `InvalidOperationException` while its phase is being published.
    void AddSubscriber(const TriggerPtr& trigger);
    void RemoveSubscriber(const TriggerPtr& trigger);
    /// Runs what every subscriber of the phase gives, in subscription order, all with the same context.
    Steps OnTrigger(int phase, ContextPtr context);

private:
    void add(const TriggerPtr& trigger);
    void requireUnpublished(int phase) const;
    void rewrite();

    std::weak_ptr<Match> match;
    engine::OrderedMap<int, std::vector<TriggerPtr>> triggerMap;
    std::multiset<int> publishing;
};

/// An entity that stands for a trigger of the edition: what it does when its phase fires.
class TriggerDefinition : public Entity {
public:
    TriggerDefinition(const MatchPtr& match, std::string name, const PlayerEntityPtr& owningPlayer)
        : Entity(match, owningPlayer, nullptr, std::move(name)) {}
    TriggerDefinition(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                      const EntityPtr& parent)
        : Entity(std::move(record), match, parent) {}

    /// Binds a subscription read back for this entity; nothing by default.
    virtual void InitializeTrigger(data::Trigger& trigger);
    /// What follows the effects when it fires for a player; nothing by default.
    virtual std::vector<ActionPtr> AbilityTriggered(const core::EntityID& playerEntityID);
    /// Its effects, then what follows them.
    /// Holds the match weakly, so that a match paused in it does not hold itself.
    virtual Steps Trigger(int phase, std::weak_ptr<rules::Match> match, ContextPtr context);
    virtual CostPtr Cost(const MatchPtr& match, const ContextPtr& context) = 0;
    virtual std::vector<ActionPtr> GetEffects(const MatchPtr& match, const ContextPtr& context);
    virtual std::string getSequenceName() const { return "OnEquip"; }
    virtual core::EntityID GetEntityID() const = 0;

    /// The phase that fired it last.
    int trigger = 0;

protected:
    void beforeSerialize() override;
};

}  // namespace kvr::rules
