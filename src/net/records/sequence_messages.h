#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"
#include "net/records/game_message.h"

/// The messages that a match's server wraps every game message in, so that those played together form a sequence.
namespace kvr::net {

/// One message of a sequence; an absent or empty id belongs to none.
struct SequenceMessage : NetworkMessageEvent, IGameMessage {
    static void Describe(engine::Type<SequenceMessage>& type);

    SequenceMessage() = default;
    SequenceMessage(std::optional<core::SequenceID> sequenceID, std::shared_ptr<IGameMessage> message)
        : SequenceID(sequenceID), Msg(std::move(message)) {}

    /// The inner message's; none without one.
    std::optional<core::GameID> GameID() const override { return Msg ? Msg->GameID() : std::nullopt; }
    std::string ToString() const override;

    std::optional<core::SequenceID> SequenceID;
    std::shared_ptr<IGameMessage> Msg;
};

/// Opens a named sequence.
struct StartSequence : GameMessage {
    static void Describe(engine::Type<StartSequence>& type);
    std::string ToString() const override;

    std::optional<core::SequenceID> SequenceID;
    std::string Name;
    std::optional<data::ReadOnlyAttributes> Attributes;
};

/// Closes the sequence of the same id.
struct StopSequence : GameMessage {
    static void Describe(engine::Type<StopSequence>& type);
    std::string ToString() const override;

    std::optional<core::SequenceID> SequenceID;
    std::string Name;
};

}  // namespace kvr::net
