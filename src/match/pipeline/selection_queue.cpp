/*
 * Feeds a match's messages to a selection model and turns offers and finishes into commands that
 * run at once on the executor. A serialized game state has to come first, since it initializes the
 * model; until then other messages are reported through `error`. The last command made is kept as
 * the blocker, and a caller must wait for `Blocking` to turn false before the next `Enqueue`.
 */
#include "match/pipeline/selection_queue.h"

#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "net/records/sequence_messages.h"

namespace kvr::match {

namespace {

constexpr const char* GAME_STATE_SEQUENCE = "SerializedGameStateSequence";

// Messages may come bare or in a sequence envelope; both end up as the inner message, which is
// null for an empty envelope.
GameMessagePtr unwrapped(const GameMessagePtr& message) {
    const auto envelope = std::dynamic_pointer_cast<net::SequenceMessage>(message);
    return envelope ? envelope->Msg : message;
}

}  // namespace

SelectionQueue::SelectionQueue(std::shared_ptr<ISelectionModel> model, engine::Ref<commands::CommandExecutor> executor,
                               std::shared_ptr<ISelectionCommandParser> commands)
    : executor(std::move(executor)), model(std::move(model)), commands(std::move(commands)) {
    // The parameters share the members' names and have been moved from, so the checks go through
    // `this->`; a bare `model` would be null here even for a valid argument.
    if (!this->model) throw engine::ArgumentNullException("model", "SelectionModel can't be null.");
    if (!this->executor) throw engine::ArgumentNullException("executor", "CommandExecutor can't be null.");
    if (!this->commands) throw engine::ArgumentNullException("commands", "CommandParser can't be null.");
}

bool SelectionQueue::Blocking() const {
    return blocker && !blocker->Completed();
}

void SelectionQueue::Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) {
    if (Blocking()) {
        throw engine::InvalidOperationException(core::Format("Selection queue is locked by {0}, cannot enqueue {1}.",
                                                             blocker->ToString(), MessageText(message)));
    }
    error = core::ErrorInfo::NONE;
    const GameMessagePtr inner = unwrapped(message);
    // A later game state takes this path too and initializes the model again, without making a
    // command.
    if (const auto state = std::dynamic_pointer_cast<net::SerializedGameState>(inner)) {
        model->Initialize(*state);
        return;
    }
    if (model->Initialized()) {
        // The model takes in the message before the command for it is made, and does so for
        // messages that lead to no command as well.
        if (inner) model->Apply(*inner);
        // For anything but an offer or a finish this resets the blocker to null, dropping the
        // completed one.
        blocker = commandFor(inner);
        if (blocker) executor->Execute(blocker);
        return;
    }
    const auto start = std::dynamic_pointer_cast<net::StartSequence>(inner);
    // The start of the state's own sequence precedes the state, so it passes without an error and
    // leaves the model uninitialized. A start with another name is reported by that name, any
    // other message by its type.
    if (start && start->Name == GAME_STATE_SEQUENCE) return;
    error = core::ErrorInfo(
        core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED,
        std::make_exception_ptr(engine::InvalidOperationException(core::Format(
            "SerializedGameState expected. Got '{0}' instead.", start ? start->Name : MessageTypeName(inner)))));
}

commands::CommandPtr SelectionQueue::commandFor(const GameMessagePtr& message) const {
    if (const auto offer = std::dynamic_pointer_cast<net::SelectionMessage>(message))
        return commands->GetCommand(offer);
    if (const auto finish = std::dynamic_pointer_cast<net::SelectionFinished>(message)) {
        return commands->GetCommand(finish);
    }
    return nullptr;
}

}  // namespace kvr::match
