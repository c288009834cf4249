/*
 * Describes the wrapper that puts a game message into a sequence, along with the messages that
 * open and close one, and gives all three a text form. The sequence id links them: StartSequence,
 * SequenceMessage and StopSequence each carry it as "sequenceID".
 */
#include "net/records/sequence_messages.h"

#include <fmt/core.h>

#include "core/text/to_text.h"

namespace kvr::net {

using engine::Type;

// Lists no gameID, since GameID() asks the wrapped message for it.
void SequenceMessage::Describe(Type<SequenceMessage>& type) {
    type.Base<NetworkMessageEvent>()
        .Base<IGameMessage>()
        .Named("Quillan.messages.sequence.SequenceMessage")
        .Field("sequenceID", &SequenceMessage::SequenceID)
        .Field("msg", &SequenceMessage::Msg);
}

std::string SequenceMessage::ToString() const {
    // IGameMessage has no ToString, so this casts across to the event base. The result is null for
    // an effect, which is no event, and also when Msg is empty.
    const auto* event = dynamic_cast<const NetworkMessageEvent*>(Msg.get());
    // Three cases: an event gives its own text, another message its registered type name, and an
    // empty Msg "null". A wrapped StopSequence named "deal" reads "Sequence <id>:
    // StopSequence(deal, <id>)".
    return fmt::format("Sequence {}: {}", core::ToText(SequenceID),
                       event ? event->ToString()
                       : Msg ? engine::InstanceOf(*Msg).type->name
                             : "null");
}

void StartSequence::Describe(Type<StartSequence>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.sequence.StartSequence")
        .Field("sequenceID", &StartSequence::SequenceID)
        .Field("name", &StartSequence::Name)
        .Field("attributes", &StartSequence::Attributes);
}

std::string StartSequence::ToString() const {
    return fmt::format("StartSequence({}, {})", Name, core::ToText(SequenceID));
}

void StopSequence::Describe(Type<StopSequence>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.sequence.StopSequence")
        .Field("sequenceID", &StopSequence::SequenceID)
        .Field("name", &StopSequence::Name);
}

std::string StopSequence::ToString() const {
    return fmt::format("StopSequence({}, {})", Name, core::ToText(SequenceID));
}

}  // namespace kvr::net
