#pragma once

#include <memory>
#include <optional>
#include <string>

#include "rules/entities/ability_definition.h"

namespace kvr::testing {

/// The four kinds of card of the fixture edition.
enum class CardKind { Coin, Scout, Buy, Trash };

/// "Coin", "Scout", "Buy" or "Trash": a card entity's name.
std::string NameOf(CardKind kind);
/// None for a name that is no card's.
std::optional<CardKind> CardKindNamed(const std::string& name);

/// A card of the fixture edition: an ability that its holder plays from the hand. Coin scores a point, Scout draws a
/// card, Buy takes a card of the market row into the discard, Trash destroys a card of the own discard. The effects
/// are the match's; a card only says what it aims at.
class EditionCard : public rules::AbilityDefinition {
public:
    EditionCard(const rules::MatchPtr& match, CardKind kind);
    /// The kind is that of the record's name.
    EditionCard(std::shared_ptr<const net::SerializedEntity> record, const rules::MatchPtr& match,
                const rules::EntityPtr& parent);

    engine::SequencePtr Action(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    rules::CostPtr Cost(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    /// Buy: one card of the market row; Trash: one card of the holder's discard; the others have no step.
    net::TargetInformations Targets(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    core::AbilityID GetAbilityID() const override;

    const CardKind Kind;
};

}  // namespace kvr::testing
