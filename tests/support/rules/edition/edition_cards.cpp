/*
 * Turns a card kind into the pieces the rules engine asks of an ability: a name, an id, a cost,
 * targets and an action. A card holds no effect of its own; Action passes the card and its context
 * to EditionMatch::Effect, while Targets reads the match's piles to say what may be aimed at. The
 * name is what survives in a record, so NameOf and CardKindNamed have to stay inverse to each
 * other for a card to be rebuilt.
 */
#include "support/rules/edition/edition_cards.h"

#include <array>

#include "net/records/serialized_game_state.h"
#include "rules/costs/costs.h"
#include "support/rules/edition/edition_match.h"

namespace kvr::testing {

using namespace rules;

namespace {

constexpr std::array kinds{CardKind::Coin, CardKind::Scout, CardKind::Buy, CardKind::Trash};

// A record without a name is looked up as the empty string, which matches no kind, so it throws
// just as an unknown name does.
CardKind kindOfRecord(const net::SerializedEntity& record) {
    if (const auto kind = CardKindNamed(record.EntityName.value_or(""))) return *kind;
    throw engine::ArgumentException("The entity " + record.EntityID.ToString() + " is no card of the edition");
}

EditionMatch& editionOf(const MatchPtr& match) {
    auto* edition = dynamic_cast<EditionMatch*>(match.get());
    if (!edition) throw engine::InvalidOperationException("A card of the edition plays in an edition match only");
    return *edition;
}

}  // namespace

std::string NameOf(CardKind kind) {
    switch (kind) {
        case CardKind::Coin:
            return "Coin";
        case CardKind::Scout:
            return "Scout";
        case CardKind::Buy:
            return "Buy";
        case CardKind::Trash:
            return "Trash";
    }
    return "";
}

std::optional<CardKind> CardKindNamed(const std::string& name) {
    for (const CardKind kind : kinds) {
        if (NameOf(kind) == name) return kind;
    }
    return std::nullopt;
}

EditionCard::EditionCard(const MatchPtr& match, CardKind kind)
    : AbilityDefinition(match, NameOf(kind), nullptr), Kind(kind) {}

EditionCard::EditionCard(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                         const EntityPtr& parent)
    : AbilityDefinition(record, match, parent), Kind(kindOfRecord(*record)) {}

engine::SequencePtr EditionCard::Action(const MatchPtr& match, const ContextPtr& context) {
    return editionOf(match).Effect(std::static_pointer_cast<EditionCard>(shared_from_this()), context);
}

CostPtr EditionCard::Cost(const MatchPtr& match, const ContextPtr& /*context*/) {
    return std::make_shared<NoCostAction>(match);
}

net::TargetInformations EditionCard::Targets(const MatchPtr& match, const ContextPtr& /*context*/) {
    if (Kind != CardKind::Buy && Kind != CardKind::Trash) return {};
    const EditionMatch& edition = editionOf(match);
    // A Trash card that lies in no seat's pile has no holder, so PileOf gives null and the step
    // below is left without targets.
    const EntityPtr pile =
        Kind == CardKind::Buy ? edition.MarketRow : edition.PileOf(edition.HolderOf(*this), "Discard");
    auto step = std::make_shared<net::EntityListTargetInformation>();
    if (pile) {
        for (const EntityPtr& card : pile->Children()) step->ValidTargets.push_back(card->EntityID);
    }
    step->NumberToSelect = 1;
    // With three cards in the pile the minimum is 1; with an empty pile it is 0, so the step never
    // demands a target that does not exist.
    step->MinimumToSelect = step->ValidTargets.empty() ? 0 : 1;
    step->Forced = true;
    return {step};
}

core::AbilityID EditionCard::GetAbilityID() const {
    static constexpr std::array ids{"6d1c0000-0000-4000-8000-00000000c011", "6d1c0000-0000-4000-8000-00000000c012",
                                    "6d1c0000-0000-4000-8000-00000000c013", "6d1c0000-0000-4000-8000-00000000c014"};
    // The kind's position in the enum is the index: Scout is 1 and takes the second id. Reordering
    // CardKind without reordering this array would give cards each other's ids.
    return core::AbilityID::CreateID(ids[static_cast<std::size_t>(Kind)]);
}

}  // namespace kvr::testing
