/*
 * Turns a player's choice into the message that answers an open offer. The described types carry
 * their own fields, while the Outgoing functions either fill SelectionWithTargets or build a name
 * and value map through answer(). Both routes copy the offer's gameID and counter, and the counter
 * ties the answer to its offer. Ids enter the hand-built maps as text.
 */
#include "net/selection/selection_answers.h"

#include <fmt/core.h>

#include "core/text/to_text.h"
#include "net/json/message_marks.h"
#include "net/json/payload.h"

namespace kvr::net {

using engine::Type;
using engine::Value;

void SelectionWithTargets::Describe(Type<SelectionWithTargets>& type) {
    type.Base<GameMessage>()
        .Base<ISelectionCounter>()
        // A declined offer says so with a null choice, which the server reads.
        .Mark(KvrJsonNullMembersAttribute{{"selection"}})
        .Field("selection", &SelectionWithTargets::Selection)
        .Field("counter", &SelectionWithTargets::Counter);
}

SelectionWithTargets::SelectionWithTargets(std::optional<core::GameID> gameID,
                                           std::optional<EntityIDTargetResponses> selection, int counter)
    : Selection(std::move(selection)), Counter(counter) {
    // gameID belongs to the GameMessage base, so the initializer list above cannot set it, and the
    // parameter of the same name makes this-> necessary.
    this->gameID = gameID;
}

std::string SelectionWithTargets::ToString() const {
    return fmt::format("[SelectionWithTargets] Counter {}, Selection {}", Counter, core::ToText(Selection));
}

// Selection is a plain int that uses -1 for no choice, so this type needs no null-member mark.
void GameCustomChoice::Describe(Type<GameCustomChoice>& type) {
    type.Base<GameMessage>()
        .Base<ISelectionCounter>()
        .Field("selection", &GameCustomChoice::Selection)
        .Field("counter", &GameCustomChoice::Counter);
}

// Selection and counter are both ints, so swapped arguments would still compile; the selection
// comes first.
GameCustomChoice::GameCustomChoice(std::optional<core::GameID> gameID, int selection, int counter)
    : Selection(selection), Counter(counter) {
    this->gameID = gameID;
}

std::string GameCustomChoice::ToString() const {
    return fmt::format("[GameCustomChoice], Counter {}, Selection {}", Counter, Selection);
}

void CustomChoiceWithTargets::Describe(Type<CustomChoiceWithTargets>& type) {
    type.Base<GameMessage>()
        .Base<ISelectionCounter>()
        // A declined offer says so with a null choice, which the server reads.
        .Mark(KvrJsonNullMembersAttribute{{"selection"}})
        .Field("counter", &CustomChoiceWithTargets::Counter)
        .Field("selection", &CustomChoiceWithTargets::Selection);
}

// Here the counter comes before the selection, the reverse of the other two answer types.
CustomChoiceWithTargets::CustomChoiceWithTargets(std::optional<core::GameID> gameID, int counter,
                                                 std::optional<Choice> selection)
    : Counter(counter), Selection(std::move(selection)) {
    this->gameID = gameID;
}

namespace {

// Works for an optional id of any kind; an absent one becomes a default Value, so its place in the
// map or list is still filled.
Value idText(const auto& id) {
    return id ? Value(id->ToString()) : Value();
}

// Keeps the order of the responses; no responses give an empty list.
Value responseList(const TargetResponses& responses) {
    Value::List list;
    for (const TargetResponsePtr& response : responses) list.push_back(Value::Of(Payload(response)));
    return list;
}

/// {"name": name, "value": {"gameID", the members, "counter"}}.
Value answer(const std::string& name, const SelectionMessage& offer, const std::string& key, Value member) {
    // With counter 7, a mulligan answer of true has the name "GameMulliganChoice" and a value
    // holding gameID, "mulligan": true and "counter": 7.
    return Value::Map{
        {"name", name},
        {"value", Value::Map{{"gameID", idText(offer.gameID)}, {key, std::move(member)}, {"counter", offer.Counter}}}};
}

}  // namespace

std::shared_ptr<SelectionWithTargets> Outgoing::SelectionWithTargets(const SelectionMessage& offer,
                                                                     std::optional<core::EntityID> entity,
                                                                     TargetResponses responses) {
    std::optional<EntityIDTargetResponses> selection;
    // Without an entity the selection stays empty and the responses are dropped, which declines
    // the offer.
    if (entity) selection = EntityIDTargetResponses{.EntityID = entity, .TargetResponses = std::move(responses)};
    // The net:: is needed, since inside Outgoing the bare name finds this function and not the
    // type.
    return std::make_shared<net::SelectionWithTargets>(offer.gameID, std::move(selection), offer.Counter);
}

Value Outgoing::SelectionWithTargetsAndActions(const SelectionMessage& offer, std::optional<core::EntityID> entity,
                                               std::optional<core::AbilityID> ability,
                                               std::optional<TargetResponses> responses) {
    Value selection;
    if (entity) {
        // The selection is a pair of lists: entity E with no ability and no responses gives [["E",
        // null], []], so both positions are filled.
        selection = Value::List{Value::List{idText(entity), idText(ability)},
                                responseList(responses.value_or(TargetResponses()))};
    }
    return answer("SelectionWithTargetsAndActions", offer, "selection", std::move(selection));
}

Value Outgoing::GameMulliganChoice(const SelectionMessage& offer, bool mulligan) {
    return answer("GameMulliganChoice", offer, "mulligan", mulligan);
}

Value Outgoing::MultipleSelectionWithTargets(const SelectionMessage& offer,
                                             const engine::OrderedMap<core::EntityID, EntityIDs>& selection) {
    Value::Map chosen;
    for (const auto& [entity, targets] : selection) {
        Value::List ids;
        for (const core::EntityID& target : targets) ids.push_back(target.ToString());
        // An entity whose targets are empty still gets its key, with an empty list.
        chosen[entity.ToString()] = std::move(ids);
    }
    return answer("MultipleSelectionWithTargets", offer, "selection", std::move(chosen));
}

// Writes the same "selection" and "counter" members that the GameCustomChoice type describes.
Value Outgoing::CustomChoice(const SelectionMessage& offer, int choice) {
    return answer("GameCustomChoice", offer, "selection", choice);
}

}  // namespace kvr::net
