/*
 * Gathers messages in a sequence parser and, once they form a whole sequence, has the factory make
 * one command of it for the match command queue. Listeners hear of the sequence before its command
 * is made, and of the command before it is queued. The blockage rule decides whether that command
 * becomes the blocker, which refuses further messages until it has completed or left the command
 * queue.
 */
#include "match/pipeline/sequence_queue.h"

#include <algorithm>

#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "engine/types/type_info.h"
#include "net/records/sequence_messages.h"

namespace kvr::match {

SequenceQueue::SequenceQueue(std::shared_ptr<SequenceCommandFactory> factory,
                             engine::Ref<commands::ICommandQueue> commandQueue,
                             std::shared_ptr<ISequenceBlockage> blockage,
                             std::vector<const engine::TypeInfo*> autoSequenceMessages)
    : autoSequenceMessages(std::move(autoSequenceMessages)),
      blockage(std::move(blockage)),
      commandQueue(std::move(commandQueue)),
      factory(std::move(factory)) {
    if (!this->factory) throw engine::ArgumentNullException("factory", "CommandFactory can't be null.");
    if (!this->commandQueue) throw engine::ArgumentNullException("commandQueue", "CommandQueue can't be null.");
    if (!this->blockage) throw engine::ArgumentNullException("blockage", "SequenceBlockage can't be null.");
}

bool SequenceQueue::Blocking() const {
    // A command that is no longer in the queue stops blocking even if it never completed;
    // otherwise a removed command would hold the pipeline for good.
    return blocker && !blocker->Completed() && commandQueue && commandQueue->Contains(blocker);
}

void SequenceQueue::Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) {
    if (Blocking()) throw engine::InvalidOperationException("Queue is locked.");
    error = core::ErrorInfo::NONE;
    if (const auto envelope = std::dynamic_pointer_cast<net::SequenceMessage>(message)) {
        sequenceParser.Enqueue(*envelope, error);
    } else if (message && std::ranges::any_of(autoSequenceMessages, [&](const engine::TypeInfo* type) {
                   // The test uses the message's runtime type, as the pointer only says that it is
                   // some game message.
                   return engine::InstanceOf(*message).type->IsA(*type);
               })) {
        // The parser takes envelopes only, so a bare message gets one here, with the empty
        // sequence ID.
        sequenceParser.Enqueue(net::SequenceMessage(core::SequenceID::Empty(), message), error);
    } else {
        error = core::ErrorInfo(core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED,
                                std::make_exception_ptr(engine::InvalidOperationException(core::Format(
                                    "Expected a SequenceMessage but got a {0} instead.", MessageTypeName(message)))));
    }
    // Reached after an error too; with no complete sequence in the parser it does nothing.
    playCompleteSequence();
}

void SequenceQueue::playCompleteSequence() {
    const int complete = sequenceParser.Count();
    // One message may complete at most one sequence. With a count of 2 this throws before
    // `Dequeue`, so both stay in the parser and neither is played.
    if (complete > 1) {
        throw engine::InvalidOperationException(core::Format("SequenceParser contains {0} SequenceElements", complete));
    }
    if (complete == 0) return;
    const SequenceElement sequence = sequenceParser.Dequeue();
    SequenceGenerated.Raise(sequence);
    commands::CommandPtr command = factory->GetCommand(sequence);
    CommandGenerated.Raise(sequence, command);
    const bool blocks = blockage->IsBlocker(sequence);
    commandQueue->Enqueue(command);
    // The command is moved only after the queue has been given it. For a sequence that does not
    // block, the old blocker stays, already completed or out of the queue.
    if (blocks) blocker = std::move(command);
}

}  // namespace kvr::match
