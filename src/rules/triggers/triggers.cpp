/*
 * Keeps the triggers of a match by phase and, when a phase is published, draws the actions of its
 * triggers one after another. The playmat's trigger attribute holds the same triggers as one flat
 * list: subscribing and unsubscribing rewrite it, and Init fills the map from it. Init also has
 * each source definition initialize its trigger, since a trigger without a bound function is
 * skipped when its phase is published. Subscribers of a phase cannot be added or removed while
 * that phase is being published.
 */
#include "rules/triggers/triggers.h"

#include "core/logging/debug.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "engine/base/scope_guard.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"

namespace kvr::rules {

TriggerPtr MakeTrigger(const core::EntityID& source, int phase, rules::OnTrigger onTrigger) {
    return std::make_shared<data::Trigger>(source, phase, std::move(onTrigger));
}

// The pointer form of any_cast gives null for another type instead of throwing, so an unbound
// trigger and one bound to an empty function look alike to the caller. The result points into the
// trigger and is invalid once it is bound anew.
const OnTrigger* OnTriggerOf(const data::Trigger& trigger) {
    const auto* bound = std::any_cast<rules::OnTrigger>(&trigger.onTrigger);
    return bound && *bound ? bound : nullptr;
}

void Bind(data::Trigger& trigger, rules::OnTrigger onTrigger) {
    trigger.onTrigger = std::move(onTrigger);
}

void TriggerPublisher::Init() {
    const MatchPtr owner = match.lock();
    if (!owner || !owner->Playmat) throw engine::InvalidOperationException("Triggers need a match with a playmat");
    const auto stored = owner->Playmat->GetAttributeValue(data::RVAttributes::Triggers, nullptr);
    if (!stored) return;
    for (const TriggerPtr& trigger : *stored) {
        if (!trigger) continue;
        // A source that the match does not hold makes the lookup throw, which ends Init with the
        // earlier triggers already added.
        const EntityPtr& source = owner->Entities.at(trigger->source);
        auto* definition = dynamic_cast<TriggerDefinition*>(source.get());
        if (!definition) {
            throw engine::InvalidCastException("The trigger source " + source->ToString() + " is no TriggerDefinition");
        }
        definition->InitializeTrigger(*trigger);
        add(trigger);
    }
}

// Compares pointers, so adding the same trigger twice keeps one entry, while two equal but
// separate triggers both stay.
void TriggerPublisher::add(const TriggerPtr& trigger) {
    std::vector<TriggerPtr>& phase = triggerMap[trigger->phase];
    if (std::ranges::find(phase, trigger) == phase.end()) phase.push_back(trigger);
}

void TriggerPublisher::AddSubscriber(const TriggerPtr& trigger) {
    if (!trigger) throw engine::ArgumentNullException("trigger");
    // Checked before the map is touched, so a refused call changes neither the map nor the
    // playmat.
    requireUnpublished(trigger->phase);
    add(trigger);
    rewrite();
}

void TriggerPublisher::RemoveSubscriber(const TriggerPtr& trigger) {
    if (!trigger) throw engine::ArgumentNullException("trigger");
    requireUnpublished(trigger->phase);
    if (std::vector<TriggerPtr>* phase = triggerMap.TryGet(trigger->phase)) std::erase(*phase, trigger);
    rewrite();
}

void TriggerPublisher::requireUnpublished(int phase) const {
    if (publishing.contains(phase)) {
        throw engine::InvalidOperationException("The subscribers of phase " + std::to_string(phase) +
                                                " cannot change while it is being published");
    }
}

void TriggerPublisher::rewrite() {
    const MatchPtr owner = match.lock();
    if (!owner || !owner->Playmat) throw engine::InvalidOperationException("Triggers need a match with a playmat");
    auto all = std::make_shared<std::vector<TriggerPtr>>();
    // Phases are flattened without markers because each trigger knows its own: a and b of phase 3
    // and c of phase 5 become three entries, and Init files them back with a still before b.
    for (const auto& [phase, triggers] : triggerMap) std::ranges::copy(triggers, std::back_inserter(*all));
    owner->Playmat->SetAttribute(data::RVAttributes::Triggers, std::move(all));
}

Steps TriggerPublisher::OnTrigger(int phase, ContextPtr context) {
    const std::vector<TriggerPtr>* listed = triggerMap.TryGet(phase);
    if (!listed) co_return;
    publishing.insert(phase);
    // Runs also when the coroutine is destroyed half drawn or a trigger throws, so the phase does
    // not stay locked against subscribers.
    const engine::ScopeGuard published([this, phase] { publishing.erase(publishing.find(phase)); });
    // Iterates a copy, because between yields other phases may still gain subscribers and change
    // the map.
    const std::vector<TriggerPtr> triggers = *listed;
    for (const TriggerPtr& trigger : triggers) {
        const rules::OnTrigger* onTrigger = OnTriggerOf(*trigger);
        if (!onTrigger) {
            core::Debug::LogWarning("[TriggerPublisher] Skipped a trigger of phase " + std::to_string(phase) +
                                    " that its source " + trigger->source.ToString() + " did not bind again");
            continue;
        }
        const engine::SequencePtr actions = (*onTrigger)(phase, match.lock(), context);
        while (actions && actions->MoveNext()) {
            // Whatever the trigger yields that holds no action is dropped, not passed on.
            if (ActionPtr action = ActionIn(actions->Current())) co_yield std::move(action);
        }
    }
}

void TriggerDefinition::InitializeTrigger(data::Trigger& /*trigger*/) {}

std::vector<ActionPtr> TriggerDefinition::AbilityTriggered(const core::EntityID& /*playerEntityID*/) {
    return {};
}

std::vector<ActionPtr> TriggerDefinition::GetEffects(const MatchPtr& /*match*/, const ContextPtr& /*context*/) {
    return {};
}

// The match is held weakly while the coroutine is suspended and locked just for the GetEffects
// call. AbilityTriggered is asked only after the last effect has been drawn.
Steps TriggerDefinition::Trigger(int phase, std::weak_ptr<rules::Match> owner, ContextPtr firing) {
    trigger = phase;
    for (ActionPtr& effect : GetEffects(owner.lock(), firing)) co_yield std::move(effect);
    // Without a firing context or a source in it, the follow-ups get a default id.
    const core::EntityID player = firing && firing->Source ? firing->Source->EntityID : core::EntityID();
    for (ActionPtr& follow : AbilityTriggered(player)) co_yield std::move(follow);
}

// Copies the id into the attributes, so that they carry it when they are written out.
void TriggerDefinition::beforeSerialize() {
    SetAttribute(data::CoreAttributes::EntityIDAttribute, GetEntityID());
}

}  // namespace kvr::rules
