#pragma once

#include <memory>
#include <vector>

#include "match/sequence/sequence_commands.h"
#include "match/sequence/sequence_parser.h"
#include "net/session/session.h"

namespace kvr::match {

/// Turns a parsed sequence of a match into its tree of commands.
///
/// A nested sequence without a command of its own dissolves into its parent; a top-level one plays as the generic
/// sequence, as does each loose message, under the name "Generic".
class SequenceCommandFactory {
public:
    SequenceCommandFactory(std::shared_ptr<ISequenceToCommandFactory> sequenceFactory,
                           std::shared_ptr<net::IMessageToCommandFactory> messageFactory);

    /// Throws `InvalidOperationException` for sequences nested deeper than a match ever needs.
    commands::CommandPtr GetCommand(const SequenceElement& element);

    bool WarnOnCollapse = false;
    bool WarnOnGenericSequence = false;

private:
    void appendCommands(const SequenceElement& element, std::vector<commands::CommandPtr>& into, int depth);
    std::vector<commands::CommandPtr> childCommands(const MatchSequence& sequence, int depth);
    commands::CommandPtr messageCommand(const std::shared_ptr<net::IGameMessage>& message);

    std::shared_ptr<ISequenceToCommandFactory> sequenceFactory;
    std::shared_ptr<net::IMessageToCommandFactory> messageFactory;
};

}  // namespace kvr::match
