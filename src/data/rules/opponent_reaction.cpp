/*
 * Gives the reaction record its type name and four field names, of which "Card" alone starts with
 * a capital.
 */
#include "data/rules/opponent_reaction.h"

namespace kvr::data {

void OpponentReaction::Describe(engine::Type<OpponentReaction>& type) {
    type.Named("Quillan.reactions.OpponentReaction")
        .Field("ability", &OpponentReaction::Ability)
        .Field("source", &OpponentReaction::Source)
        .Field("amount", &OpponentReaction::Amount)
        .Field("Card", &OpponentReaction::Card);
}

}  // namespace kvr::data
