/*
 * Holds one reaction as three entity ids and an amount, with `Describe` listing the same four
 * fields by name.
 */
#pragma once

#include <string>

#include "core/ids/id_kinds.h"
#include "engine/types/type.h"

namespace kvr::data {

/// A reaction that a player holds ready against the opponent.
struct OpponentReaction {
    static void Describe(engine::Type<OpponentReaction>& type);

    OpponentReaction() = default;
    OpponentReaction(core::EntityID ability, core::EntityID source, int amount, core::EntityID card)
        : Ability(ability), Source(source), Amount(amount), Card(card) {}

    // Shows the ability alone, so reactions that differ in source, amount or card read the same.
    std::string ToString() const { return "[OpponentReaction ability=" + Ability.ToString() + "]"; }

    core::EntityID Ability;
    core::EntityID Source;
    int Amount = 0;
    core::EntityID Card;
};

}  // namespace kvr::data
