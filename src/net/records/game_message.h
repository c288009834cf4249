#pragma once

#include <optional>

#include "core/ids/id_kinds.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

/// A message that belongs to one match.
class IGameMessage {
public:
    virtual ~IGameMessage() = default;
    virtual std::optional<core::GameID> GameID() const = 0;
};

/// The base of most messages of a match.
class GameMessage : public NetworkMessageEvent, public IGameMessage {
public:
    static void Describe(engine::Type<GameMessage>& type);

    std::optional<core::GameID> GameID() const override { return gameID; }

    std::optional<core::GameID> gameID;
};

/// The base of every effect: a message that only asks the client to show something. It is no event.
class EffectMessage : public IGameMessage {
public:
    static void Describe(engine::Type<EffectMessage>& type);

    std::optional<core::GameID> GameID() const override { return gameID; }

    std::optional<core::GameID> gameID;
};

}  // namespace kvr::net
