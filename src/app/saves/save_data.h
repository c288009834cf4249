#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/kvr_event.h"
#include "net/records/serialized_game_state.h"

namespace kvr::app {

using GameStatePtr = std::shared_ptr<net::SerializedGameState>;

/// One player's part of a saved match.
struct PlayerSaveData {
    static void Describe(engine::Type<PlayerSaveData>& type);

    /// As the player saw it at the end of their last turn.
    GameStatePtr lastState;
    /// What they have still to be shown since then.
    std::vector<std::shared_ptr<core::KVREvent>> displayActions = {};
};

struct PlayerInfoSaveData {
    static void Describe(engine::Type<PlayerInfoSaveData>& type);

    std::string ToString() const;

    core::AccountID AccountID;
    std::string ScreenName;
    bool IsHuman = false;
    int AILevel = 0;
};

/// A saved match. Its times are local Unix milliseconds.
struct SaveData {
    static void Describe(engine::Type<SaveData>& type);

    SaveData() = default;
    /// A match that is played now, with every account at the start state.
    SaveData(core::GameID gameID, GameStatePtr startState, core::AccountID firstPlayer,
             const std::vector<core::AccountID>& accounts, int turnNumber, std::int64_t startTime,
             std::vector<PlayerInfoSaveData> orderedPlayers, std::string scenarioKey, std::string matchType);

    bool myTurn(const core::AccountID& account) const { return activePlayer == account; }
    std::string GetSaveFileName() const { return gameID.ToString(); }
    std::string GetLegacyFilename() const;
    /// Shares only the states and the messages themselves.
    SaveData DeepCopy() const { return *this; }

    core::GameID gameID;
    GameStatePtr currentState;
    std::optional<core::AccountID> activePlayer;
    engine::OrderedMap<core::AccountID, PlayerSaveData> playerStates;
    int turnNumber = 0;
    std::int64_t lastPlayed = 0;
    std::int64_t createdAt = 0;
    /// In seat order.
    std::vector<PlayerInfoSaveData> orderedPlayers;
    std::optional<std::string> scenarioKey;
    /// The name of a `MatchType`, or "Unknown".
    std::optional<std::string> matchType;
};

/// The name under which older versions stored a match: "<scenario>-<id>", or the id alone for an empty scenario key.
std::string LegacySaveName(const std::optional<std::string>& scenarioKey, const core::GameID& gameID);

}  // namespace kvr::app
