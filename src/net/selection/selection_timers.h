#pragma once

#include <memory>
#include <optional>

#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"
#include "net/records/game_message.h"
#include "net/selection/selection_messages.h"

/// The timers that a match's server runs on the player's choices.
namespace kvr::net {

/// A timer on the offer that one player must answer.
struct SetTimer : NetworkMessageEvent, IGameMessage {
    static void Describe(engine::Type<SetTimer>& type);

    /// The offer's; none without one.
    std::optional<core::GameID> GameID() const override;

    std::optional<core::TimerID> TimerID;
    std::optional<core::AccountID> AccountID;
    int Wait = 0;
    std::shared_ptr<net::SelectionMessage> SelectionMessage;
};

/// One timer over the offers of several players who choose at once.
struct SetSimultaneousTimer : NetworkMessageEvent, IGameMessage {
    static void Describe(engine::Type<SetSimultaneousTimer>& type);

    SetSimultaneousTimer() = default;
    explicit SetSimultaneousTimer(std::optional<core::GameID> gameID) : gameID(gameID) {}

    /// Never on the wire.
    std::optional<core::GameID> GameID() const override { return gameID; }

    std::optional<core::TimerID> TimerID;
    int Wait = 0;
    engine::OrderedMap<core::AccountID, std::shared_ptr<net::SelectionMessage>> SelectionMessageMap;

private:
    std::optional<core::GameID> gameID;
};

struct ClearTimer : GameMessage {
    static void Describe(engine::Type<ClearTimer>& type);

    std::optional<core::TimerID> TimerID;
};

/// The player has answered, and their part of the simultaneous timer ends.
struct ClearSimultaneousTimer : GameMessage {
    static void Describe(engine::Type<ClearSimultaneousTimer>& type);

    std::optional<core::TimerID> TimerID;
    std::optional<core::AccountID> AccountID;
};

struct DisplayTimer : NetworkMessageEvent {
    static void Describe(engine::Type<DisplayTimer>& type);

    std::optional<core::AccountID> AccountID;
    int WaitTime = 0;
    std::optional<core::TimerID> TimerID;
};

struct HideTimer : NetworkMessageEvent {
    static void Describe(engine::Type<HideTimer>& type);

    std::optional<core::TimerID> TimerID;
    std::optional<core::AccountID> AccountID;
};

}  // namespace kvr::net
