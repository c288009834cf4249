/*
 * Rebuilds nested sequences from a flat stream of envelopes. `take` checks each envelope against a
 * stack of open sequences: a start pushes, a stop pops, and another message passes through.
 * `place` then puts a finished element into the innermost open sequence or, with none open, into
 * the queue that `Dequeue` empties from the front. Both `Enqueue` overloads run `take` and differ
 * only in how they report its problem text; a refused envelope changes neither stack nor queue.
 */
#include "match/sequence/sequence_parser.h"

#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::match {

namespace {

bool belongsToNone(const std::optional<core::SequenceID>& id) {
    return !id || *id == core::SequenceID::Empty();
}

std::string textOf(const std::shared_ptr<net::IGameMessage>& message) {
    const auto* event = dynamic_cast<const net::NetworkMessageEvent*>(message.get());
    return event ? event->ToString() : message ? engine::InstanceOf(*message).type->name : "";
}

}  // namespace

const std::shared_ptr<MatchSequence>& SequenceElement::AsSequence() const {
    if (!IsSequence()) throw engine::InvalidCastException("The element is a message, not a sequence.");
    return std::get<0>(content);
}

const std::shared_ptr<net::IGameMessage>& SequenceElement::AsMessage() const {
    if (IsSequence()) throw engine::InvalidCastException("The element is a sequence, not a message.");
    return std::get<1>(content);
}

void SequenceParser::Enqueue(const net::SequenceMessage& envelope, core::ErrorInfo& error) {
    const std::optional<std::string> problem = take(envelope);
    error = problem ? core::ErrorInfo(core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED,
                                      std::make_exception_ptr(engine::InvalidOperationException(*problem)))
                    : core::ErrorInfo::NONE;
}

void SequenceParser::Enqueue(const net::SequenceMessage& envelope) {
    if (const std::optional<std::string> problem = take(envelope)) throw engine::InvalidOperationException(*problem);
}

SequenceElement SequenceParser::Dequeue() {
    if (queue.empty()) throw engine::InvalidOperationException("No complete sequence is waiting.");
    SequenceElement oldest = std::move(queue.front());
    queue.pop_front();
    return oldest;
}

std::optional<std::string> SequenceParser::take(const net::SequenceMessage& envelope) {
    InProgressSequence* top = sequences.empty() ? nullptr : &sequences.back();
    if (const auto stop = std::dynamic_pointer_cast<net::StopSequence>(envelope.Msg)) {
        if (!top) return "StopSequence received but no sequences in progress.";
        // Judged by the id inside the stop, which must be that of the innermost sequence. With 7
        // open and 8 open inside it, a stop for 7 is refused and both stay open.
        if (stop->SequenceID != top->SequenceID) {
            return core::Format("Unexpected StopSequence: {0} {1} sequenceID: {2}", envelope.ToString(),
                                stop->ToString(), envelope.SequenceID);
        }
        if (logging) engine::Log::Info("Ending Sequence: " + top->Name);
        // `Export` moves the elements out of `top`, and the pop then ends `top` itself. Placing
        // comes last: before the pop, `place` would still find this sequence at the back and put
        // it inside itself.
        SequenceElement closed(top->Export());
        sequences.pop_back();
        place(std::move(closed));
        return std::nullopt;
    }

    const auto start = std::dynamic_pointer_cast<net::StartSequence>(envelope.Msg);
    // A start passes whatever id its envelope has. A message without an id joins the innermost
    // open sequence too, as `place` looks only at the stack.
    const bool accepted =
        start || belongsToNone(envelope.SequenceID) || (top && envelope.SequenceID == top->SequenceID);
    if (!accepted) {
        return core::Format("SequenceMessage {0} received before StartSequence: {1}", textOf(envelope.Msg),
                            envelope.SequenceID);
    }
    if (start) {
        // With 64 sequences open, a 65th start is refused before anything is pushed.
        if (sequences.size() >= MatchSequence::MaxDepth) return "Sequences are nested too deeply: " + start->Name;
        if (logging) engine::Log::Info("Starting Sequence: " + start->Name);
        sequences.push_back({start->SequenceID, start->Name, start->Attributes, {}});
        return std::nullopt;
    }
    place(SequenceElement(envelope.Msg));
    return std::nullopt;
}

void SequenceParser::place(SequenceElement element) {
    if (sequences.empty()) {
        queue.push_back(std::move(element));
    } else {
        sequences.back().elements.push_back(std::move(element));
    }
}

}  // namespace kvr::match
