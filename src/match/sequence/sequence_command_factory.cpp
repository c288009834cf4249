/*
 * Builds commands from the bottom up: the children of a sequence are made before the sequence
 * itself is looked up. childCommands() and appendCommands() call each other, one level deeper for
 * each nested sequence, and the results join the list of the level above. GetCommand() handles the
 * top, where a failed lookup gives a generic sequence instead of a collapse.
 */
#include "match/sequence/sequence_command_factory.h"

#include "commands/blocks/leaves.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::match {

SequenceCommandFactory::SequenceCommandFactory(std::shared_ptr<ISequenceToCommandFactory> sequenceFactory,
                                               std::shared_ptr<net::IMessageToCommandFactory> messageFactory)
    : sequenceFactory(std::move(sequenceFactory)), messageFactory(std::move(messageFactory)) {}

commands::CommandPtr SequenceCommandFactory::GetCommand(const SequenceElement& element) {
    if (!element.IsSequence()) {
        return sequenceFactory->Generic(core::SequenceID::Empty(), "Generic", data::MutableAttributes().AsReadOnly(),
                                        {messageCommand(element.AsMessage())});
    }
    const MatchSequence& sequence = *element.AsSequence();
    std::vector<commands::CommandPtr> children = childCommands(sequence, 1);
    // children is passed by copy, since a null result means the list is still needed for the
    // generic sequence below.
    if (auto command =
            sequenceFactory->Create(sequence.SequenceID, sequence.Name, sequence.Attributes, children, true)) {
        return command;
    }
    if (WarnOnGenericSequence) engine::Log::Warning("Playing root sequence as generic: " + sequence.Name);
    return sequenceFactory->Generic(sequence.SequenceID, sequence.Name, sequence.Attributes, std::move(children));
}

std::vector<commands::CommandPtr> SequenceCommandFactory::childCommands(const MatchSequence& sequence, int depth) {
    // The root's children are built at depth 1 and each nested sequence adds one, so depth
    // MaxDepth passes and the next level throws.
    if (depth > MatchSequence::MaxDepth)
        throw engine::InvalidOperationException("Sequences are nested too deeply: " + sequence.Name);
    std::vector<commands::CommandPtr> children;
    for (const SequenceElement& child : sequence.Elements) appendCommands(child, children, depth);
    return children;
}

void SequenceCommandFactory::appendCommands(const SequenceElement& element, std::vector<commands::CommandPtr>& into,
                                            int depth) {
    if (!element.IsSequence()) {
        into.push_back(messageCommand(element.AsMessage()));
        return;
    }
    const MatchSequence& nested = *element.AsSequence();
    std::vector<commands::CommandPtr> children = childCommands(nested, depth + 1);
    if (auto command = sequenceFactory->Create(nested.SequenceID, nested.Name, nested.Attributes, children, false)) {
        into.push_back(std::move(command));
        return;
    }
    if (WarnOnCollapse) engine::Log::Warning("Collapsing sequence upward: " + nested.Name);
    // Keeps the order of play: with no command for B, A[m1, B[m2, m3], m4] becomes A[m1, m2, m3,
    // m4]. The id and attributes of B are dropped.
    into.insert(into.end(), children.begin(), children.end());
}

commands::CommandPtr SequenceCommandFactory::messageCommand(const std::shared_ptr<net::IGameMessage>& message) {
    if (!message) engine::Log::Info("The message IS null");
    commands::CommandPtr command = messageFactory->CreateForGameMessage(message);
    // A message without a command becomes a no-op, so callers can add the result without a null
    // check.
    return command ? command : commands::Noop();
}

}  // namespace kvr::match
