/*
 * Finds the targets for an action, either by computing them or by sending an offer to a player and
 * reading the answer. The inherited `execute` drives both ways: it runs `pickTargets`, waits for
 * an answer if a selection counter is set, then gives the payload to `ParseResponse`. Pickers that
 * send an offer must therefore set the counter while picking, whereas those that compute leave
 * their result in a member for `ParseResponse` to return.
 */
#include "rules/context/target_pickers.h"

#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "rules/base/player_entity.h"

namespace kvr::rules {

// The header declares the first three of these extern, so code that uses them relies on the
// definitions made here to link.
template class TargetPicker<EntityPtr>;
template class TargetPicker<int>;
template class TargetPicker<net::EntityIDTargetResponses>;
template class StaticTargetPicker<EntityPtr>;

namespace {

// An empty list of conditions lets every candidate pass. The conditions share one context aimed at
// the candidate, and the first that fails ends the check.
bool passes(const std::vector<ContextPredicate>& predicates, const ContextPtr& context, const EntityPtr& candidate) {
    const ContextPtr aimed = context->WithTarget(TargetOf(candidate));
    return std::ranges::all_of(predicates, [&](const ContextPredicate& predicate) { return predicate(aimed); });
}

/// The id of the source's owner, else of the source.
std::optional<core::EntityID> askedFor(const ContextPtr& context) {
    if (!context || !context->Source) return std::nullopt;
    if (const PlayerEntityPtr owner = context->Source->GetOwningPlayer()) return owner->EntityID;
    return context->Source->EntityID;
}

std::optional<core::EntityID> sourceOf(const ContextPtr& context) {
    if (!context || !context->Source) return std::nullopt;
    return context->Source->EntityID;
}

}  // namespace

// Null is refused here, at setup, since the stored lambda would otherwise dereference it during
// picking. The lambda shares ownership of the phrase.
void TakeFrom::With(std::shared_ptr<const PropertiesPhrase> phrase) {
    if (!phrase) throw engine::ArgumentNullException("phrase");
    With([phrase](const ContextPtr& context) { return phrase->Evaluate(context); });
}

Steps TakeFrom::pickTargets() {
    // Drops the choice of an earlier run, which would otherwise count towards `number`.
    choice.clear();
    for (const EntityPtr& child : pile->Children()) {
        // Any negative number means no limit, and is tested before the cast would turn it into a
        // huge one. With 2, and B, C and D passing out of A to D, the walk takes B and C and stops
        // before asking about D.
        if (number >= 0 && choice.size() >= static_cast<std::size_t>(number)) break;
        if (passes(propertiesPhrases, context, child)) choice.push_back(child);
    }
    co_return;
}

// The children are read at construction, unlike in `TakeFrom`, which reads them when it picks.
SelectedFrom::SelectedFrom(const EntityPtr& pile, const MatchPtr& match)
    : SelectedFrom(pile->Children(), match, true, 1, -1, false, nullptr) {}

SelectedFrom::SelectedFrom(std::vector<EntityPtr> entities, const MatchPtr& match, bool forced, int max, int min,
                           bool autoForceOuter, EntityPtr targetEntity)
    : TargetPicker(match, true),
      entities(std::move(entities)),
      max(max),
      min(min),
      forced(forced),
      autoForceOuter(autoForceOuter),
      targetEntity(std::move(targetEntity)) {}

Steps SelectedFrom::pickTargets() {
    std::vector<core::EntityID> valid;
    for (const EntityPtr& member : entities) {
        if (passes(propertiesPhrases, context, member)) valid.push_back(member->EntityID);
    }
    // Signed, so that a `min` of -1 compares as below zero.
    const auto count = static_cast<std::int64_t>(valid.size());
    // Taking all is the only answer when no minimum is set and `max` covers them, or when `min`
    // asks for at least that many. Two valid entities with `max` 3 and `min` -1 are both taken;
    // with `max` 1 an offer is sent. If no counter was set before, `execute` has nothing to wait
    // for.
    if (autoSelect && forced && ((min == -1 && max >= count) || min >= count)) {
        autoSelected = std::move(valid);
        co_return;
    }
    // A counter given through `WithSelectionCounter` is kept. It must be known before the offer is
    // filled, as `execute` looks up the answer under the same number.
    if (!selectionCounter) selectionCounter = OwnMatch().GetNextSelectionCounter();
    auto step = std::make_shared<net::EntityListTargetInformation>();
    step->ValidTargets = std::move(valid);
    step->NumberToSelect = max;
    step->MinimumToSelect = min;
    step->Forced = forced;
    step->TargetPrompt = Prompt();
    step->OverrideKind = Kind().value_or("EntityListTargetInformation");
    step->HintTargetMap = hintTargetMap.value_or(net::HintTargetMap());
    auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
    offer->Counter = *selectionCounter;
    offer->IgnoreFirst = true;
    // The single entry is keyed by the given target entity, else the source's owner, else the
    // source, else a default id.
    const std::optional<core::EntityID> key = targetEntity ? targetEntity->EntityID : askedFor(context);
    offer->TargetMap.insert_or_assign(key.value_or(core::EntityID()), net::TargetInformations{step});
    offer->TargetType = Kind();
    offer->Prompt = Prompt();
    // Separate from the step's own `Forced`, which comes from `forced`.
    offer->Forced = autoForceOuter;
    offer->SourceID = selectionSource ? selectionSource : sourceOf(context);
    offer->Attributes = offerAttributes();
    ActionPtr send = ActionDecorators::SendTo(offer, context, Match(), true, false);
    co_yield send;
}

std::vector<EntityPtr> SelectedFrom::ParseResponse(const net::Payload& response) {
    std::vector<core::EntityID> chosen;
    // Automatic picks go through the same lookup below as answered ones, and the payload is
    // ignored.
    if (autoSelected) {
        chosen = *autoSelected;
    } else {
        const auto answer = response.As<net::SelectionWithTargets>();
        if (!answer || !answer->Selection || answer->Selection->TargetResponses.empty()) return {};
        const auto list =
            std::dynamic_pointer_cast<net::EntityListTargetResponse>(answer->Selection->TargetResponses.front());
        if (!list) return {};
        chosen = list->EntityList;
    }
    std::vector<EntityPtr> found;
    for (const core::EntityID& id : chosen) {
        const EntityPtr* entity = OwnMatch().Entities.TryGet(id);
        // An answer that names what the match lacks is no answer at all.
        if (!entity) return {};
        found.push_back(*entity);
    }
    return found;
}

Steps SelectedAbility::pickTargets() {
    if (!selectionCounter) selectionCounter = OwnMatch().GetNextSelectionCounter();
    auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
    offer->Counter = *selectionCounter;
    for (const auto& ability : fromAbilities) {
        offer->TargetMap.Add(ability->GetSourceEntityID(), ability->Targets(Match(), context));
    }
    offer->SourceID = sourceEntity ? sourceEntity : sourceOf(context);
    offer->TargetType = Kind();
    offer->Prompt = Prompt();
    offer->Forced = forced;
    offer->SelectionParams = parameters;
    offer->Attributes = offerAttributes();
    ActionPtr send = ActionDecorators::SendTo(offer, context, Match(), true, false);
    co_yield send;
}

std::vector<net::EntityIDTargetResponses> SelectedAbility::ParseResponse(const net::Payload& response) {
    const auto answer = response.As<net::SelectionWithTargets>();
    if (!answer || !answer->Selection) return {};
    // The whole selection is one target, so the action runs once, however many responses the
    // selection carries.
    return {*answer->Selection};
}

// A typed custom choice is tried first, then a generic map: {"value": {"selection": 2}} gives 2.
std::optional<int> ChosenButton(const net::Payload& response) {
    if (const auto choice = response.As<net::GameCustomChoice>()) return choice->Selection;
    const auto map = response.As<engine::Value>();
    if (!map) return std::nullopt;
    if (const auto* selection = (*map)["value"]["selection"].TryAs<std::int32_t>()) return *selection;
    return std::nullopt;
}

Steps SelectedCustomChoice::pickTargets() {
    if (!selectionCounter) selectionCounter = OwnMatch().GetNextSelectionCounter();
    auto offer = std::make_shared<net::CustomChoiceRequired>();
    offer->Counter = *selectionCounter;
    offer->Prompt = Prompt();
    offer->Buttons = buttons;
    offer->Kind = Kind();
    // Not derived from the context: it stays the empty id unless `WithSource` was called.
    offer->SourceEntity = source;
    offer->Attributes = offerAttributes();
    ActionPtr send = ActionDecorators::SendTo(offer, context, Match(), true, false);
    co_yield send;
}

std::vector<int> SelectedCustomChoice::ParseResponse(const net::Payload& response) {
    const std::optional<int> chosen = ChosenButton(response);
    // Tests whether there is an index, not its value, so button 0 counts as chosen. The braces
    // matter: index 3 gives one element holding 3, where parentheses would give three zeros.
    return chosen ? std::vector{*chosen} : std::vector<int>();
}

Steps ArchetypeCustomChoice::pickTargets() {
    if (!selectionCounter) selectionCounter = OwnMatch().GetNextSelectionCounter();
    auto offer = std::make_shared<net::ArchetypeCustomChoiceRequired>();
    offer->Counter = *selectionCounter;
    offer->Buttons = buttons;
    offer->SourceEntity = source;
    offer->Prompt = Prompt();
    offer->Kind = Kind();
    offer->Forced = forced;
    offer->Attributes = offerAttributes();
    ActionPtr send = ActionDecorators::SendTo(offer, context, Match(), true, false);
    co_yield send;
}

std::vector<int> ArchetypeCustomChoice::ParseResponse(const net::Payload& response) {
    const std::optional<int> chosen = ChosenButton(response);
    return chosen ? std::vector{*chosen} : std::vector<int>();
}

// The action must not be null, as its match is used for the picker. Entities A, A, B make it run
// three times.
ActionPtr ActionDecorators::Targeting(const ActionPtr& action, std::vector<EntityPtr> entities) {
    return std::make_shared<StaticTargetPicker<EntityPtr>>(action->Match(), std::move(entities))->PickingFor(action);
}

}  // namespace kvr::rules
