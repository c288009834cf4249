#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "content/localization/localized_string.h"
#include "match/entities/entities.h"
#include "match/pipeline/selection_queue.h"

namespace kvr::match {

/// The selection model that tracks nothing and is ready from the start.
class NoopTimelineMatchData final : public ISelectionModel {
public:
    bool Initialized() const override { return true; }
    void Initialize(const net::SerializedGameState& /*state*/) override {}
    void Apply(const net::IGameMessage& /*message*/) override {}
};

/// A mirror of the match that moves with its messages, for offers that look at the board as it stood when they were
/// made.
class TrueTimelineMatchData final : public ISelectionModel {
public:
    using EntitiesGenerator = std::function<std::shared_ptr<match::Entities>(const net::SerializedGameState& state)>;

    /// The generator builds the mirror from the first game state and is dropped then; the account is not kept.
    TrueTimelineMatchData(EntitiesGenerator entitiesGenerator, const std::optional<core::AccountID>& localAccount);

    bool Initialized() const override { return initialized; }
    /// Does nothing once initialized.
    void Initialize(const net::SerializedGameState& state) override;
    /// Follows moves, additions, introductions and the active player; other messages change nothing. Throws
    /// `InvalidOperationException` before `Initialize`.
    void Apply(const net::IGameMessage& message) override;

    std::optional<core::AccountID> ActivePlayer;
    std::optional<core::AccountID> Player1;
    std::vector<core::AccountID> Players;
    bool Observing = false;
    std::shared_ptr<match::Entities> Entities;
    content::LocalizedString Prompt;

private:
    EntitiesGenerator entitiesGenerator;
    bool initialized = false;
};

}  // namespace kvr::match
