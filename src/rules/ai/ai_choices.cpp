/*
 * Builds and sends the answers that an automated player may give to the offer held in its context.
 * A candidate gathers a rank and a response through its update and target methods, or fills in a
 * default, and then passes a payload to the match. The candidates that answer with targets look
 * their offer up once, at construction, and stay silent when it no longer waits; the entity
 * grouping reads the offer only when it sends. Random defaults come from one generator per
 * candidate class.
 */
#include "rules/ai/ai_choices.h"

#include "core/text/format.h"
#include "engine/base/global.h"
#include "net/selection/selection_answers.h"
#include "rules/base/match.h"

namespace kvr::rules {
namespace {

/// Each kind of candidate draws from a generator of its own, apart from the match's.
template <class Kind>
struct Draws {
    engine::SeededRandom random{ClockSeed()};
};

// Callers use the result as an index, so they rely on it being less than the count.
template <class Kind>
int drawBelow(std::size_t count) {
    // The cap comes before the cast, as a size above INT32_MAX would not survive the narrowing to
    // a 32-bit bound.
    return engine::Global<Draws<Kind>>::Get().random.Next(
        static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX)));
}

// No offer gives null, which the caller must handle, while an offer of another class throws. The
// two cases stay apart, so a wrong kind of candidate fails when it is built.
template <class Offer>
std::shared_ptr<Offer> offerOf(const AIChoiceContext& context) {
    const auto& selection = context.Selection();
    if (!selection) return nullptr;
    auto offer = std::dynamic_pointer_cast<Offer>(selection);
    if (!offer) throw engine::InvalidCastException("The offer " + selection->MessageName() + " is of another kind");
    return offer;
}

/// The steps that the offer gives for the ability's entity, or else those of its first entry.
const net::TargetInformations* stepsFor(const net::SelectionWithTargetsRequired* offer,
                                        const AbilityDefinition* ability) {
    // The empty map is ruled out here because the last line dereferences its first entry.
    if (!offer || offer->TargetMap.empty()) return nullptr;
    if (ability) {
        // The pointer leads into the offer's own map, so it holds only while the offer lives and
        // the map is unchanged.
        if (const auto* steps = offer->TargetMap.TryGet(ability->EntityID)) return steps;
    }
    // With entries for entities 3 and 9 and an ability of entity 7, the first entry's steps are
    // used, although the answer sent later still names entity 7.
    return &offer->TargetMap.begin()->second;
}

[[noreturn]] void throwNoOffer() {
    throw engine::InvalidOperationException("The candidate has no offer to answer");
}

}  // namespace

// The quoted names are plain text, so renaming a C++ member does not rename the field that is
// described.
void AbilityWeightData::Describe(engine::Type<AbilityWeightData>& type) {
    type.Named("Quillan.data.AbilityWeightData")
        .Field("ability", &AbilityWeightData::ability)
        .Field("weight", &AbilityWeightData::weight);
}

std::string AbilityWeightData::ToString() const {
    return "[AbilityWeightData ability=" + ability + ", weight=" + std::to_string(weight) + "]";
}

// The method is not pure virtual, so a bare candidate can still be built, ranked and printed; a
// subclass that can answer has to override it.
void AIChoice::SendResponse() {
    throw engine::InvalidOperationException("Nothing to send!");
}

// The colour follows the rank and not the number passed in. The tests run upwards, so each needs
// only its upper bound: 0 and below is gray, 1 to 19 yellow, 20 to 79 orange, 80 to 89 green, and
// 90 or more gray again. Rank 85 with number 5 gives "<color=green>5</color>".
std::string AIChoice::colorNumber(int number) const {
    const char* colour = rank <= 0   ? "gray"
                         : rank < 20 ? "yellow"
                         : rank < 80 ? "orange"
                         : rank < 90 ? "green"
                                     : "gray";
    return core::Format("<color={0}>{1}</color>", colour, number);
}

// The path names the grandparent and leaves the direct parent out. If either ancestor is absent,
// the text starts with the dot.
std::string AIChoice::abilityPath(const AbilityDefinition& ability) const {
    const EntityPtr parent = ability.GetParent();
    const EntityPtr grandparent = parent ? parent->GetParent() : nullptr;
    return (grandparent ? grandparent->Name : std::string()) + "." + ability.Name;
}

// Without a context or a match the answer is dropped without an error.
void AIChoice::write(net::Payload answer) const {
    const MatchPtr match = context ? context->Match() : nullptr;
    if (match) match->Write(answer, std::nullopt);
}

// An offer counts as waiting only if the match's main thread has a pending response under the
// offer's own counter. Without a match nothing can wait, so the result is false.
bool AIChoice::pending(const net::SelectionMessage& offer) const {
    const MatchPtr match = context ? context->Match() : nullptr;
    if (!match) return false;
    MatchThread& thread = match->GetThread(Match::MAIN_THREAD);
    return thread.HasPendingResponses() && thread.HasPendingResponse(offer.Counter);
}

void AIChoiceEntityGrouping::SetTarget(std::vector<core::EntityID> ids) {
    response = std::make_shared<net::EntityListTargetResponse>(std::move(ids));
}

void AIChoiceEntityGrouping::SendResponse() {
    // The offer is read at this moment, so the answer goes to whichever one the context holds now,
    // even if the candidate was built under an earlier one.
    const auto& offer = context->Selection();
    if (!offer) throwNoOffer();
    write(net::Payload(net::Outgoing::SelectionWithTargets(
        *offer, ability ? std::optional(ability->EntityID) : std::nullopt, {response})));
}

std::string AIChoiceEntityGrouping::ToString() const {
    return (ability ? abilityPath(*ability) : ".") + " => " + colorNumber(rank) + " " + notes.value_or("");
}

// Callers outside this source cannot reach the local template, so this gives them the typed lookup
// for target offers.
std::shared_ptr<net::SelectionWithTargetsRequired> TargetsOffer(const AIChoiceContext& context) {
    return offerOf<net::SelectionWithTargetsRequired>(context);
}

// The base class takes the context first, which empties the parameter, so the offer must be looked
// up through the member. The context must not be null, as it is dereferenced here.
AIChoiceSelectionWithTargets::AIChoiceSelectionWithTargets(std::shared_ptr<AbilityDefinition> ability,
                                                           std::shared_ptr<AIChoiceContext> context, int rank)
    : AIChoice(std::move(context), rank), ability(std::move(ability)), selection(TargetsOffer(*this->context)) {}

// A tie keeps the earlier target: at rank 10 with a response set, a second call with 10 changes
// nothing, while 12 replaces both rank and target.
void AIChoiceSelectionWithTargets::UpdateChoice(int newRank, const core::EntityID& target) {
    if (newRank > rank) {
        rank = newRank;
        SetTarget(target);
    } else if (!response) {
        // The first target is accepted even at a lower rank, because the rank may have been raised
        // without one. At rank 50 with no response, a call with 20 stores its target and the rank
        // stays 50.
        SetTarget(target);
    }
}

// No ids still yields one empty list, so the response counts as set and a later update needs a
// higher rank to replace it.
void AIChoiceSelectionWithTargets::SetTargets(std::optional<std::vector<core::EntityID>> ids) {
    response = net::TargetResponses{
        std::make_shared<net::EntityListTargetResponse>(ids.value_or(std::vector<core::EntityID>{}))};
}

void AIChoiceSelectionWithTargets::AddTarget(const core::EntityID& id) {
    if (!response || response->empty())
        response = net::TargetResponses{std::make_shared<net::EntityListTargetResponse>()};
    // The id is appended to the existing list without a check for duplicates. A first response of
    // another kind is left as it is.
    if (auto list = std::dynamic_pointer_cast<net::EntityListTargetResponse>(response->front()))
        list->EntityList.push_back(id);
}

// Only the first step is considered; null means that there is none or that it does not list
// entities.
std::shared_ptr<net::EntityListTargetInformation> AIChoiceSelectionWithTargets::GetTargetInfo() const {
    const net::TargetInformations* steps = stepsFor(selection.get(), ability.get());
    if (!steps || steps->empty()) return nullptr;
    return std::dynamic_pointer_cast<net::EntityListTargetInformation>(steps->front());
}

std::optional<core::EntityID> AIChoiceSelectionWithTargets::FirstTarget() const {
    const auto information = GetTargetInfo();
    if (!information || information->ValidTargets.empty()) return std::nullopt;
    return information->ValidTargets.front();
}

// This reads what the candidate has chosen, whereas FirstTarget reads what the offer allows.
std::optional<core::EntityID> AIChoiceSelectionWithTargets::FirstResponse() const {
    if (!response || response->empty()) return std::nullopt;
    const auto list = std::dynamic_pointer_cast<net::EntityListTargetResponse>(response->front());
    if (!list || list->EntityList.empty()) return std::nullopt;
    return list->EntityList.front();
}

// Draws without replacement and leaves the rank alone. With five valid targets and two to select,
// it picks one of five, then one of the remaining four.
void AIChoiceSelectionWithTargets::DefaultTarget() {
    const auto information = GetTargetInfo();
    if (!information) return SetTargets(std::nullopt);
    // Working on a copy keeps the erasing below from changing the offer.
    std::vector<core::EntityID> left = information->ValidTargets;
    std::vector<core::EntityID> drawn;
    // The smaller number wins, so the pool cannot run dry during the loop; a zero or negative
    // number to select gives an empty list.
    const int wanted =
        std::min(static_cast<int>(std::min<std::size_t>(left.size(), INT32_MAX)), information->NumberToSelect);
    for (int pick = 0; pick < wanted; ++pick) {
        const auto index = static_cast<std::size_t>(drawBelow<AIChoiceSelectionWithTargets>(left.size()));
        drawn.push_back(left[index]);
        // Removing the drawn id keeps it from being picked twice.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    SetTargets(std::move(drawn));
}

void AIChoiceSelectionWithTargets::SendResponse() {
    if (!selection || !pending(*selection)) return;
    // If no target was ever set, the answer carries no responses at all, not one empty list.
    write(net::Payload(net::Outgoing::SelectionWithTargets(*selection,
                                                           ability ? std::optional(ability->EntityID) : std::nullopt,
                                                           response.value_or(net::TargetResponses{}))));
}

std::string AIChoiceSelectionWithTargets::ToString() const {
    const EntityPtr parent = ability ? ability->GetParent() : nullptr;
    const EntityPtr grandparent = parent ? parent->GetParent() : nullptr;
    // The id printed at the end is the first that the offer allows, not the chosen response.
    const std::optional<core::EntityID> first = FirstTarget();
    return core::Format("{0}.{1} => {2} {3} {4}", grandparent ? grandparent->Name : "", ability ? ability->Name : "",
                        colorNumber(rank), notesInParentheses(), first ? first->ToString() : "");
}

AIChoiceSelectionWithTargetsAndSubtargets::AIChoiceSelectionWithTargetsAndSubtargets(
    std::shared_ptr<AbilityDefinition> ability, std::shared_ptr<AIChoiceContext> context, int rank)
    : AIChoice(std::move(context), rank), ability(std::move(ability)), selection(TargetsOffer(*this->context)) {}

// Target and subtarget are replaced together, so a pair never mixes two updates. As with plain
// targets, a tie keeps the old pair and the first pair is taken at any rank.
void AIChoiceSelectionWithTargetsAndSubtargets::UpdateChoice(int newRank, const core::EntityID& target,
                                                             const core::EntityID& subtarget) {
    if (newRank > rank) {
        rank = newRank;
        SetTarget(target, subtarget);
    } else if (!targetID) {
        SetTarget(target, subtarget);
    }
}

void AIChoiceSelectionWithTargetsAndSubtargets::SetTarget(const core::EntityID& target,
                                                          const core::EntityID& subtarget) {
    targetID = target;
    subtargetID = subtarget;
}

const engine::OrderedMap<core::EntityID, net::TargetInformations>&
AIChoiceSelectionWithTargetsAndSubtargets::GetTargetInfo() const {
    // The result is a reference, so the empty map is static and outlives the call.
    static const engine::OrderedMap<core::EntityID, net::TargetInformations> none;
    return selection ? selection->TargetMap : none;
}

void AIChoiceSelectionWithTargetsAndSubtargets::DefaultTarget() {
    if (!selection || selection->TargetMap.empty()) {
        targetID.reset();
        subtargetID.reset();
        return;
    }
    // Only the subtarget is random: the target is the first entity in map order with a step that
    // lists valid targets, and the search stops there.
    for (const auto& [entity, steps] : selection->TargetMap) {
        for (const auto& step : steps) {
            const auto* list = dynamic_cast<const net::EntityListTargetInformation*>(step.get());
            if (!list || list->ValidTargets.empty()) continue;
            targetID = entity;
            subtargetID = list->ValidTargets[static_cast<std::size_t>(
                drawBelow<AIChoiceSelectionWithTargetsAndSubtargets>(list->ValidTargets.size()))];
            return;
        }
    }
}

void AIChoiceSelectionWithTargetsAndSubtargets::SendResponse() {
    if (!selection || !pending(*selection)) return;
    // The answer is always the one list of the subtarget; an entity list holds no absent id, so without a subtarget
    // it is empty.
    std::vector<core::EntityID> subtarget;
    if (subtargetID) subtarget.push_back(*subtargetID);
    net::TargetResponses responses{std::make_shared<net::EntityListTargetResponse>(std::move(subtarget))};
    // The answer is keyed by the chosen target, where the other target candidates pass the
    // ability's entity.
    write(net::Payload(std::make_shared<net::SelectionWithTargets>(
        selection->gameID, net::EntityIDTargetResponses{targetID, std::move(responses)}, selection->Counter)));
}

std::string AIChoiceSelectionWithTargetsAndSubtargets::ToString() const {
    std::string text =
        (ability ? abilityPath(*ability) : ".") + " => " + colorNumber(rank) + " " + notesInParentheses();
    const MatchPtr match = context ? context->Match() : nullptr;
    // An id that the match does not know, or any id without a match, is printed as the bare id.
    const auto nameOf = [&](const core::EntityID& id) {
        const EntityPtr* entity = match ? match->Entities.TryGet(id) : nullptr;
        return entity ? (*entity)->ToString() : id.ToString();
    };
    if (targetID) text += core::Format(" target: {0}", nameOf(*targetID));
    if (subtargetID) text += core::Format(" subTarget: {0}", nameOf(*subtargetID));
    return text;
}

AIChoiceSelectionWithTargetsCustomChoice::AIChoiceSelectionWithTargetsCustomChoice(
    std::shared_ptr<AbilityDefinition> ability, std::shared_ptr<AIChoiceContext> context, int rank)
    : AIChoice(std::move(context), rank), ability(std::move(ability)), selection(TargetsOffer(*this->context)) {}

void AIChoiceSelectionWithTargetsCustomChoice::UpdateChoice(int newRank, int target) {
    if (newRank > rank) {
        rank = newRank;
        SetTarget(target);
    } else if (!response) {
        SetTarget(target);
    }
}

// The index is stored without a range check, so callers must keep it within the offer's choices.
void AIChoiceSelectionWithTargetsCustomChoice::SetTarget(int index) {
    response = net::TargetResponses{std::make_shared<net::IntTargetResponse>(index)};
}

std::shared_ptr<net::CustomChoiceTargetInformation> AIChoiceSelectionWithTargetsCustomChoice::GetTargetInfo() const {
    const net::TargetInformations* steps = stepsFor(selection.get(), ability.get());
    if (!steps || steps->empty()) return nullptr;
    return std::dynamic_pointer_cast<net::CustomChoiceTargetInformation>(steps->front());
}

void AIChoiceSelectionWithTargetsCustomChoice::DefaultTarget() {
    const auto information = GetTargetInfo();
    // Without a custom choice as the first step, the answer falls back to index 0.
    SetTarget(information ? drawBelow<AIChoiceSelectionWithTargetsCustomChoice>(information->Choices.size()) : 0);
}

void AIChoiceSelectionWithTargetsCustomChoice::SendResponse() {
    if (!selection || !pending(*selection)) return;
    write(net::Payload(net::Outgoing::SelectionWithTargets(*selection,
                                                           ability ? std::optional(ability->EntityID) : std::nullopt,
                                                           response.value_or(net::TargetResponses{}))));
}

std::string AIChoiceSelectionWithTargetsCustomChoice::ToString() const {
    return (ability ? abilityPath(*ability) : ".") + " => " + colorNumber(rank) + " " + notesInParentheses();
}

AIChoiceCustom::AIChoiceCustom(std::shared_ptr<AbilityDefinition> ability, std::shared_ptr<AIChoiceContext> context,
                               int rank)
    : AIChoice(std::move(context), rank),
      ability(std::move(ability)),
      selection(offerOf<net::CustomChoiceRequired>(*this->context)) {}

// Unlike the target candidates, this one has no first-answer exception. At rank 0, a value of 0
// with response 3 leaves the response at 0, while a value of 5 stores both.
void AIChoiceCustom::UpdateChoice(int value, int newResponse) {
    if (value <= rank) return;
    rank = value;
    response = newResponse;
}

void AIChoiceCustom::SendResponse() {
    if (!selection) throwNoOffer();
    // The response is a plain number that starts at 0, so a candidate that was never updated
    // answers 0.
    write(net::Payload(std::make_shared<net::GameCustomChoice>(selection->gameID, response, selection->Counter)));
}

std::string AIChoiceCustom::ToString() const {
    return core::Format("{0} => {1} response:{2}", ability ? ability->Name : "", colorNumber(rank), response);
}

}  // namespace kvr::rules
