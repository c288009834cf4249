/*
 * Describes the offers a server makes to the player, binding each field to its key in the message,
 * and renders some of them as text for display. Shared fields such as the counter and the prompt
 * are described once in SelectionMessage, and the concrete offers add theirs through Base.
 * SelectionWithTargetsAndActionsRequired also turns its flat rows into two lookup views, built
 * together on first use and kept with the message.
 */
#include "net/selection/selection_messages.h"

#include <fmt/core.h>

#include "core/text/string_util.h"

namespace kvr::net {

using engine::Type;

// Offers that describe SelectionMessage as their base get these fields from here, so a key changed
// here changes for all of them.
void SelectionMessage::Describe(Type<SelectionMessage>& type) {
    type.Base<GameMessage>()
        .Base<ISelectionCounter>()
        .Field("counter", &SelectionMessage::Counter)
        .Field("prompt", &SelectionMessage::Prompt)
        .Field("offerLength", &SelectionMessage::OfferLength)
        .Field("attributes", &SelectionMessage::Attributes);
}

// The key and the member name can differ: "optimalPlayMap" fills TargetPreferences, a list of
// entity and preference pairs. The string is what the message uses, so the member can be renamed
// without touching it.
void SelectionWithTargetsRequired::Describe(Type<SelectionWithTargetsRequired>& type) {
    type.Base<SelectionMessage>()
        .Base<ISelectionParams>()
        .Field("targetMap", &SelectionWithTargetsRequired::TargetMap)
        .Field("optimalPlayMap", &SelectionWithTargetsRequired::TargetPreferences)
        .Field("forced", &SelectionWithTargetsRequired::Forced)
        .Field("targetType", &SelectionWithTargetsRequired::TargetType)
        .Field("ignoreFirst", &SelectionWithTargetsRequired::IgnoreFirst)
        .Field("selectionParams", &SelectionWithTargetsRequired::SelectionParams)
        .Field("sourceID", &SelectionWithTargetsRequired::SourceID);
}

std::string SelectionWithTargetsRequired::ToString() const {
    std::vector<std::string> entries;
    // One entry for each entity, with its steps joined by commas; the entries are later joined by
    // line breaks.
    for (const auto& [entity, steps] : TargetMap)
        entries.push_back(entity.ToString() + ": " + core::StringUtil::JoinString(steps, ", "));
    return fmt::format("[SelectionWithTargetsRequired] Counter {}, Kind {}, SourceID {}), TargetMap {}", Counter,
                       TargetType.value_or(""), core::ToText(SourceID), core::StringUtil::JoinString(entries, "\n"));
}

// A row inside an offer and not a message itself, so it has no base and no counter.
void TargetsAndActions::Describe(Type<TargetsAndActions>& type) {
    type.Field("entityID", &TargetsAndActions::EntityID)
        .Field("selectableAction", &TargetsAndActions::SelectableAction)
        .Field("targetInfoLst", &TargetsAndActions::TargetInfoLst);
}

void SelectionWithTargetsAndActionsRequired::Describe(Type<SelectionWithTargetsAndActionsRequired>& type) {
    type.Base<SelectionMessage>()
        .Base<ISelectionParams>()
        .Field("targetMap", &SelectionWithTargetsAndActionsRequired::TargetMap)
        .Field("optimalPlayMap", &SelectionWithTargetsAndActionsRequired::TargetPreferences)
        .Field("forced", &SelectionWithTargetsAndActionsRequired::forced)
        .Field("targetType", &SelectionWithTargetsAndActionsRequired::TargetType)
        .Field("selectionParams", &SelectionWithTargetsAndActionsRequired::SelectionParams);
}

// The reference points into the cached view, so it lasts only as long as this message does.
const engine::OrderedMap<core::EntityID, SelectionWithTargetsAndActionsRequired::ActionTargets>&
SelectionWithTargetsAndActionsRequired::AbilityMap() const {
    derive();
    return *abilityMap;
}

const engine::OrderedMap<core::EntityID, std::vector<std::shared_ptr<SelectableAction>>>&
SelectionWithTargetsAndActionsRequired::ActionsByEntity() const {
    derive();
    return *actionsByEntity;
}

// Fills both views in one pass over TargetMap. It is const because the views are mutable caches,
// which lets the two getters stay const.
void SelectionWithTargetsAndActionsRequired::derive() const {
    // Testing abilityMap alone is enough, because both views are created together. Nothing resets
    // them, so TargetMap must be complete before the first getter call; rows added later do not
    // appear.
    if (abilityMap) return;
    abilityMap.emplace();
    actionsByEntity.emplace();
    // Rows (A, x), (A, y), (B, z) and one without an entity give A the actions x and y and B the
    // action z; the last row is skipped. If an entity lists the same action twice, AbilityMap
    // keeps the later row's steps, while ActionsByEntity holds the action twice.
    for (const TargetsAndActions& row : TargetMap) {
        // A row without an entity or an action cannot be chosen, so neither view lists it.
        if (!row.EntityID || !row.SelectableAction) continue;
        (*abilityMap)[*row.EntityID][row.SelectableAction] = row.TargetInfoLst;
        (*actionsByEntity)[*row.EntityID].push_back(row.SelectableAction);
    }
}

void MultipleSelectionWithTargetsRequired::Describe(Type<MultipleSelectionWithTargetsRequired>& type) {
    type.Base<SelectionMessage>()
        .Field("forcedTargets", &MultipleSelectionWithTargetsRequired::ForcedTargets)
        .Field("targetMap", &MultipleSelectionWithTargetsRequired::TargetMap)
        .Field("forced", &MultipleSelectionWithTargetsRequired::Forced);
}

void CustomChoiceRequired::Describe(Type<CustomChoiceRequired>& type) {
    type.Base<SelectionMessage>()
        .Field("sortType", &CustomChoiceRequired::SortType)
        .Field("buttons", &CustomChoiceRequired::Buttons)
        .Field("sourceEntity", &CustomChoiceRequired::SourceEntity)
        .Field("kind", &CustomChoiceRequired::Kind);
}

std::string CustomChoiceRequired::ToString() const {
    std::vector<std::string> ids;
    // A null button adds an empty string and is not skipped, so positions in the text still match
    // positions in Buttons: ids a, null, c print as "a, , c".
    for (const core::LocalizableTextPtr& button : Buttons) ids.push_back(button ? button->ID() : "");
    return fmt::format("[CustomChoiceRequired] Counter {}, Kind {}, Buttons {}", Counter, Kind.value_or(""),
                       core::StringUtil::JoinString(ids, ", "));
}

// Forced is an optional here, so an unset value can be told apart from false.
void ArchetypeCustomChoiceRequired::Describe(Type<ArchetypeCustomChoiceRequired>& type) {
    type.Base<SelectionMessage>()
        .Base<ISelectionParams>()
        .Field("buttons", &ArchetypeCustomChoiceRequired::Buttons)
        .Field("sourceEntity", &ArchetypeCustomChoiceRequired::SourceEntity)
        .Field("kind", &ArchetypeCustomChoiceRequired::Kind)
        .Field("selectionParams", &ArchetypeCustomChoiceRequired::SelectionParams)
        .Field("forced", &ArchetypeCustomChoiceRequired::Forced);
}

// ChoiceTargets and TargetPreferences carry no entity key, unlike the target map of
// SelectionWithTargetsRequired, so only their position can tie an entry to a choice. Keep the
// order of these lists intact.
void CustomChoiceWithTargetsRequired::Describe(Type<CustomChoiceWithTargetsRequired>& type) {
    type.Base<SelectionMessage>()
        .Base<ISelectionParams>()
        .Field("forced", &CustomChoiceWithTargetsRequired::Forced)
        .Field("ignoreFirst", &CustomChoiceWithTargetsRequired::IgnoreFirst)
        .Field("choiceKind", &CustomChoiceWithTargetsRequired::ChoiceKind)
        .Field("choices", &CustomChoiceWithTargetsRequired::Choices)
        .Field("choiceTargets", &CustomChoiceWithTargetsRequired::ChoiceTargets)
        .Field("optimalChoices", &CustomChoiceWithTargetsRequired::TargetPreferences)
        .Field("sourceEntity", &CustomChoiceWithTargetsRequired::SourceEntity)
        .Field("selectionParams", &CustomChoiceWithTargetsRequired::SelectionParams);
}

// Forced starts out true here, while the other offers with a plain bool start at false.
void IntChoiceRequired::Describe(Type<IntChoiceRequired>& type) {
    type.Base<SelectionMessage>()
        .Field("amount", &IntChoiceRequired::Amount)
        .Field("min", &IntChoiceRequired::Min)
        .Field("sourceEntity", &IntChoiceRequired::SourceEntity)
        .Field("kind", &IntChoiceRequired::Kind)
        .Field("forced", &IntChoiceRequired::Forced);
}

std::string IntChoiceRequired::ToString() const {
    return fmt::format("[IntChoiceRequired] Counter {}, Kind {}, Amount {}", Counter, Kind.value_or(""), Amount);
}

}  // namespace kvr::net
