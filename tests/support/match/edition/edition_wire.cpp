/*
 * Converts between the game's message objects and the JSON that travels between the game server
 * and its client. For sending, WriteServerMessage takes a message out of its sequence wrapper,
 * members picks the wire name and fields by the message's type, and the helpers write nested
 * entities, attributes and offers. Whatever the writer has no form for raises an exception instead
 * of being dropped silently. For receiving, ReadClientAnswer goes the other way and returns null
 * for an answer it cannot read. Neither direction keeps any state between calls.
 */
#include "support/match/edition/edition_wire.h"

#include "core/localization/localizable_text.h"
#include "data/attributes/attribute_sets.h"
#include "engine/base/exceptions.h"
#include "match/model/game_ended.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "net/selection/target_information.h"
#include "support/match/edition/edition_json.h"

namespace kvr::testing {

namespace {

// Marked as never returning, so functions that end in a call to it need no return value there.
[[noreturn]] void unsupported(const std::string& what) {
    throw engine::NotSupportedException("The edition's game server does not write " + what);
}

template <class Id>
JsonObject& id(JsonObject& into, std::string_view key, const std::optional<Id>& value) {
    // An empty id leaves the key out altogether instead of writing a null. The object is returned
    // so that calls can be chained.
    if (value) into.Text(key, value->ToString());
    return into;
}

std::string idList(const auto& ids) {
    std::string list = "[";
    // The list has length 1 while it holds only the bracket, so the first id gets no comma: ids a
    // and b become ["a","b"], and no ids give [].
    for (const auto& each : ids) list += (list.size() > 1 ? ",\"" : "\"") + each.ToString() + "\"";
    return list + "]";
}

JsonObject text(const core::LocalizableText& value) {
    // Only the id is written, so a text whose variables are set would lose them; one of that class
    // without variables is written like any other.
    if (const auto* variables = dynamic_cast<const core::LocalizableTextVariables*>(&value);
        variables && variables->TextVars) {
        unsupported("a text with variables");
    }
    return JsonObject().Text("id", value.ID());
}

/// One slot of an attribute of a type that the edition uses.
template <class T>
void slot(JsonObject& into, std::string_view key, const T& value) {
    // The branch is chosen at compile time from the attribute's type; types not named here are
    // taken as optional ids. In every branch an empty value leaves the key out.
    if constexpr (std::is_same_v<T, std::optional<int>>) {
        if (value) into.Int(key, *value);
    } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
        if (value) into.Bool(key, *value);
    } else if constexpr (std::is_same_v<T, core::LocalizableTextPtr>) {
        if (value) into.Object(key, text(*value));
    } else {
        id(into, key, value);
    }
}

template <class T>
bool typed(JsonObject& into, const data::IAttribute& attribute) {
    // Returns false before writing anything if the attribute is of another type, so the caller can
    // try several types on the same object.
    const auto* held = attribute.TryAs<T>();
    if (!held) return false;
    slot(into, "value", held->Value());
    slot(into, "originalValue", held->OriginalValue());
    // There is no key for a modified value here, so one that is set raises an exception instead of
    // going missing.
    if (!attribute.ModValue().IsNull())
        unsupported("a modified value of the attribute " + std::to_string(attribute.Name()));
    return true;
}

JsonObject attribute(const data::IAttribute& attribute) {
    JsonObject into;
    into.Int("name", attribute.Name());
    // The chain stops at the first type that fits. For a bool attribute the int attempt fails, the
    // bool attempt writes the slots, and the remaining ones are not tried; only if all five fail
    // is the attribute rejected.
    if (!typed<std::optional<int>>(into, attribute) && !typed<std::optional<bool>>(into, attribute) &&
        !typed<core::LocalizableTextPtr>(into, attribute) && !typed<std::optional<core::AccountID>>(into, attribute) &&
        !typed<std::optional<core::AbilityID>>(into, attribute)) {
        unsupported("the attribute " + std::to_string(attribute.Name()) + " of its type");
    }
    return into;
}

std::vector<JsonObject> attributes(const data::ReadOnlyAttributes& set) {
    std::vector<JsonObject> list;
    for (const auto& each : set.Attributes()) {
        // Empty entries in the set are skipped, so the list may be shorter than the set.
        if (each) list.push_back(attribute(*each));
    }
    return list;
}

JsonObject entity(const net::SerializedEntity& record) {
    JsonObject into;
    into.Text("entityID", record.EntityID.ToString());
    id(into, "parentID", record.ParentID);
    id(into, "owningPlayerID", record.OwningPlayerID);
    if (record.EntityName) into.Text("entityName", *record.EntityName);
    // Without attributes the key is left out, which is different from an empty list.
    if (record.Attributes) into.Array("attributes", attributes(*record.Attributes));
    std::vector<JsonObject> children;
    // Goes down the whole tree, keeping the children's order; an entity without children still
    // gets an empty array.
    for (const auto& child : record.Children) children.push_back(entity(*child));
    return into.Array("children", children);
}

JsonObject step(const net::TargetInformation& information) {
    const auto* list = dynamic_cast<const net::EntityListTargetInformation*>(&information);
    // The cast alone would also accept classes derived from this one, whose extra fields would
    // then be lost; comparing the exact type turns them away.
    if (!list || typeid(information) != typeid(net::EntityListTargetInformation)) unsupported("a step of that kind");
    // These fields have no place in the JSON below, except the hints, which are always written as
    // an empty object; a step that uses any of them is therefore rejected.
    if (list->AccountID || list->Attributes || list->TargetPrompt || !list->HintTargetMap.empty()) {
        unsupported("a step with an account, attributes, a prompt or hints");
    }
    JsonObject into;
    into.Bool("selected", list->Selected);
    if (list->OverrideKind) into.Text("overrideKind", *list->OverrideKind);
    return into.Raw("validTargets", idList(list->ValidTargets))
        .Int("numberToSelect", list->NumberToSelect)
        .Bool("forced", list->Forced)
        .Int("minimumToSelect", list->MinimumToSelect)
        .Object("hintTargetMap", JsonObject())
        .Text("name", "EntityListTargetInformation");
}

// Adds to an object that already holds the game id, and returns the completed copy.
JsonObject offer(JsonObject into, const net::SelectionWithTargetsRequired& offer) {
    if (offer.Attributes || !offer.TargetPreferences.empty() || !offer.SelectionParams.empty()) {
        unsupported("an offer with attributes, preferences or parameters");
    }
    into.Int("counter", offer.Counter);
    if (offer.Prompt) into.Object("prompt", text(*offer.Prompt));
    into.Int("offerLength", offer.OfferLength);
    JsonObject targets;
    // Each card's id becomes a key with the array of its steps in order: two steps give
    // [first,second], and a card without steps gives [].
    for (const auto& [card, steps] : offer.TargetMap) {
        std::string list = "[";
        for (const auto& each : steps) list += (list.size() > 1 ? "," : "") + step(*each).Write();
        targets.Raw(card.ToString(), list + "]");
    }
    into.Object("targetMap", targets).Raw("optimalPlayMap", "[]").Bool("forced", offer.Forced);
    if (offer.TargetType) into.Text("targetType", *offer.TargetType);
    into.Bool("ignoreFirst", offer.IgnoreFirst).Object("selectionParams", JsonObject());
    return id(into, "sourceID", offer.SourceID);
}

/// The message's own members after its game id, and its name on the wire.
std::pair<std::string, JsonObject> members(const net::GameMessage& message) {
    // The casts below are tried in turn and the first that fits decides, so a class derived from
    // one of them is written as that one. Put a more specific type before its base.
    JsonObject into;
    id(into, "gameID", message.gameID);
    if (const auto* start = dynamic_cast<const net::StartSequence*>(&message)) {
        id(into, "sequenceID", start->SequenceID).Text("name", start->Name);
        if (start->Attributes) into.Array("attributes", attributes(*start->Attributes));
        return {"StartSequence", into};
    }
    if (const auto* stop = dynamic_cast<const net::StopSequence*>(&message)) {
        return {"StopSequence", id(into, "sequenceID", stop->SequenceID).Text("name", stop->Name)};
    }
    if (const auto* added = dynamic_cast<const net::EntityAdded*>(&message)) {
        id(into, "entityID", added->EntityID);
        id(into, "owningPlayerID", added->OwningPlayerID);
        return {"EntityAdded", id(into, "parentEntityID", added->ParentEntityID)};
    }
    if (const auto* introduced = dynamic_cast<const net::EntityIntroduced*>(&message)) {
        // Written as an array of attributes, in spite of the key's name.
        into.Array("attributeMap", attributes(introduced->AttributeMap));
        id(into, "entityID", introduced->EntityID);
        if (introduced->EntityName) into.Text("entityName", *introduced->EntityName);
        return {"EntityIntroduced", into};
    }
    if (const auto* moved = dynamic_cast<const net::EntityMoved*>(&message)) {
        id(into, "entityID", moved->EntityID);
        id(into, "destinationID", moved->DestinationID);
        return {"EntityMoved",
                into.Int("positionInParent", moved->PositionInParent).Int("animDuration", moved->AnimDuration)};
    }
    if (const auto* modified = dynamic_cast<const net::AttributeModified*>(&message)) {
        id(into, "entityID", modified->EntityID);
        if (!modified->Attribute) unsupported("a change without attribute");
        return {"AttributeModified", into.Object("attribute", attribute(*modified->Attribute))};
    }
    if (const auto* state = dynamic_cast<const net::SerializedGameState*>(&message)) {
        // The gameOptions object below is always written empty, so a state that has options cannot
        // be passed on faithfully.
        if (!state->GameOptions.empty()) unsupported("a state with options");
        if (state->Entities) into.Object("entities", entity(*state->Entities));
        return {"SerializedGameState",
                into.Raw("playerAccounts", idList(state->PlayerAccounts)).Object("gameOptions", JsonObject())};
    }
    if (const auto* required = dynamic_cast<const net::SelectionWithTargetsRequired*>(&message)) {
        return {"SelectionWithTargetsRequired", offer(into, *required)};
    }
    if (const auto* ended = dynamic_cast<const match::GameEnded*>(&message)) {
        JsonObject losers;
        // Maps each losing account to the reason for its loss.
        for (const auto& [account, reason] : ended->loserMap) losers.Text(account.ToString(), reason);
        return {"GameEnded",
                into.Raw("winnerList", idList(ended->winnerList)).Object("loserMap", losers).Bool("draw", ended->draw)};
    }
    using Bare = std::pair<const std::type_info*, const char*>;
    for (const auto& [type, name] :
         {Bare{&typeid(net::EntityDestroyed), "EntityDestroyed"},
          Bare{&typeid(net::AttributesReset), "AttributesReset"}, Bare{&typeid(net::Shuffled), "Shuffled"}}) {
        // These three are matched by exact type, so a class derived from one of them is not
        // written under its name but goes on to the rejection at the end. The casts that follow
        // only fetch the entity id.
        if (typeid(message) != *type) continue;
        if (const auto* destroyed = dynamic_cast<const net::EntityDestroyed*>(&message))
            id(into, "entityID", destroyed->EntityID);
        if (const auto* reset = dynamic_cast<const net::AttributesReset*>(&message))
            id(into, "entityID", reset->EntityID);
        if (const auto* shuffled = dynamic_cast<const net::Shuffled*>(&message))
            id(into, "entityID", shuffled->EntityID);
        return {name, into};
    }
    // Carries nothing besides the game id.
    if (typeid(message) == typeid(net::SelectionFinished)) return {"SelectionFinished", into};
    unsupported("the message " + message.MessageName());
}

template <class Id>
std::optional<Id> idRead(const JsonRead& value) {
    // A value that is missing or not text means no id, while text that is not a valid id throws.
    // Callers can so tell a field left out from a broken one.
    const std::optional<std::string> text = value.Text();
    if (!text) return std::nullopt;
    const std::optional<core::Guid> guid = core::Guid::TryParse(*text);
    if (!guid) throw engine::FormatException("Not an id: " + *text);
    // The id is made from the parsed value's own text and not from the client's spelling.
    return Id::CreateID(guid->ToString());
}

}  // namespace

std::string WriteServerMessage(const core::KVREvent& message) {
    // Accepts a game message both inside a sequence message and by itself.
    const auto* sequence = dynamic_cast<const net::SequenceMessage*>(&message);
    const auto* inner = sequence ? dynamic_cast<const net::GameMessage*>(sequence->Msg.get())
                                 : dynamic_cast<const net::GameMessage*>(&message);
    // Also catches a sequence message that holds nothing, since casting a null pointer gives null.
    if (!inner) unsupported("a message outside the game");
    const auto [name, value] = members(*inner);
    JsonObject envelope;
    // The outer envelope is a SequenceMessage in either case; a message that came without one
    // simply has no sequence id in it.
    if (sequence) id(envelope, "sequenceID", sequence->SequenceID);
    return envelope.Raw("msg", value.Envelope(name)).Envelope("SequenceMessage");
}

// A null result means that the text is not a usable answer: not JSON, another message name, or a
// broken field. The caller has to test for it.
std::shared_ptr<net::SelectionWithTargets> ReadClientAnswer(const std::string& body) {
    const std::optional<JsonRead> frame = JsonRead::Parse(body);
    if (!frame || (*frame)["name"].Text() != "SelectionWithTargets") return nullptr;
    const JsonRead value = (*frame)["value"];
    const std::optional<std::int64_t> counter = value["counter"].Int();
    // Checked before the cast to int below, which would otherwise change the number: 2147483648 is
    // refused instead of turning negative.
    if (!counter || *counter < INT32_MIN || *counter > INT32_MAX) return nullptr;
    // Broken ids make idRead throw; catching that here turns them into the same null result as
    // other malformed input.
    try {
        auto answer = std::make_shared<net::SelectionWithTargets>();
        // A missing game id is accepted and left empty for the caller to judge.
        answer->gameID = idRead<core::GameID>(value["gameID"]);
        answer->Counter = static_cast<int>(*counter);
        const JsonRead selection = value["selection"];
        // An answer without a selection object is valid and comes back with Selection unset.
        if (!selection.IsObject()) return answer;
        net::EntityIDTargetResponses chosen;
        chosen.EntityID = idRead<core::EntityID>(selection["entityID"]);
        for (const JsonRead& response : selection["targetResponses"].Items()) {
            // One response of another kind rejects the whole answer, so a partly read choice is
            // never returned.
            if (response["name"].Text() != "EntityListTargetResponse") return nullptr;
            auto list = std::make_shared<net::EntityListTargetResponse>();
            for (const JsonRead& entity : response["entityList"].Items()) {
                const auto id = idRead<core::EntityID>(entity);
                // Unlike the two ids above, an entry in this list may not be missing or something
                // other than text.
                if (!id) return nullptr;
                list->EntityList.push_back(*id);
            }
            chosen.TargetResponses.push_back(std::move(list));
        }
        answer->Selection = std::move(chosen);
        return answer;
    } catch (const engine::FormatException&) {
        return nullptr;
    }
}

}  // namespace kvr::testing
