#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "net/records/game_message.h"
#include "net/selection/selection_messages.h"
#include "net/selection/target_responses.h"

namespace kvr::net {

/// The answer to a `SelectionWithTargetsRequired`; no selection declines it.
struct SelectionWithTargets : GameMessage, ISelectionCounter {
    static void Describe(engine::Type<SelectionWithTargets>& type);

    SelectionWithTargets() = default;
    SelectionWithTargets(std::optional<core::GameID> gameID, std::optional<EntityIDTargetResponses> selection,
                         int counter);

    int GetCounter() const override { return Counter; }
    std::string ToString() const override;

    std::optional<EntityIDTargetResponses> Selection;
    int Counter = 0;
};

/// The chosen button or number of a choice; -1 chooses nothing.
struct GameCustomChoice : GameMessage, ISelectionCounter {
    static void Describe(engine::Type<GameCustomChoice>& type);

    GameCustomChoice() = default;
    GameCustomChoice(std::optional<core::GameID> gameID, int selection, int counter);

    int GetCounter() const override { return Counter; }
    std::string ToString() const override;

    int Selection = -1;
    int Counter = 0;
};

/// The answer to a `CustomChoiceWithTargetsRequired`: the choice's index with the answers to its steps.
struct CustomChoiceWithTargets : GameMessage, ISelectionCounter {
    static void Describe(engine::Type<CustomChoiceWithTargets>& type);

    using Choice = std::pair<int, TargetResponses>;

    CustomChoiceWithTargets() = default;
    CustomChoiceWithTargets(std::optional<core::GameID> gameID, int counter, std::optional<Choice> selection);

    int GetCounter() const override { return Counter; }

    int Counter = 0;
    std::optional<Choice> Selection;
};

}  // namespace kvr::net

/// The answers to the offers, each with the offer's game and counter. Those built as maps are written as they stand,
/// their "name" and "value" forming the envelope.
namespace kvr::net::Outgoing {

/// No entity declines the offer.
std::shared_ptr<net::SelectionWithTargets> SelectionWithTargets(const SelectionMessage& offer,
                                                                std::optional<core::EntityID> entity,
                                                                TargetResponses responses);
/// No entity declines the offer; an entity without responses answers with an empty list.
engine::Value SelectionWithTargetsAndActions(const SelectionMessage& offer, std::optional<core::EntityID> entity,
                                             std::optional<core::AbilityID> ability,
                                             std::optional<TargetResponses> responses);
engine::Value GameMulliganChoice(const SelectionMessage& offer, bool mulligan);
/// One member for each finished sub-selection.
engine::Value MultipleSelectionWithTargets(const SelectionMessage& offer,
                                           const engine::OrderedMap<core::EntityID, EntityIDs>& selection);
[[deprecated("Use class GameCustomChoice instead")]] engine::Value CustomChoice(const SelectionMessage& offer,
                                                                                int choice);

}  // namespace kvr::net::Outgoing
