/*
 * Steps a command's body and guards its life with one flag: once completed is set, for instance by
 * an exception or Abandon, MoveNext does nothing more. The body is made by execute at the first
 * step. Parts stepped through advance are remembered in runningPart, so that Abandon reaches them
 * too; ExecuteEnumerator uses this to turn a plain sequence into a command.
 */
#include "commands/base/command.h"

#include <fmt/core.h>

#include <utility>

#include "commands/base/command_registry.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/types/type_info.h"

namespace kvr::commands {

using namespace engine;

Command::Command() {
    CommandRegistry::NewCommand(*this);
}

Command::~Command() {
    CommandRegistry::RemoveCommand(*this);
}

bool Command::MoveNext() {
    if (completed) return false;
    // The step may make the command's last holder let go of it.
    const CommandPtr self = weak_from_this().lock();
    try {
        if (!context) {
            started = true;
            context = execute();
        }
        if (context->MoveNext()) return true;
    } catch (...) {
        // Set before the exception leaves, so that a caller who catches it and steps again gets
        // false instead of resuming the body.
        completed = true;
        throw;
    }
    completed = true;
    return false;
}

Yield Command::Current() const {
    if (context) return context->Current();
    if (!std::exchange(errorAlreadyThrown, true)) Log::Error("Current was called before MoveNext!");
    return {};
}

void Command::Abandon() {
    completed = true;
    // The pointer is cleared before the part is abandoned, so a call that comes back here does not
    // abandon it twice.
    if (const SequencePtr part = std::exchange(runningPart, nullptr)) part->Abandon();
    if (context) context->Abandon();
}

std::string Command::ToString() const {
    const std::string awaited = context ? context->Current().ToString() : "";
    return awaited.empty() ? Sequence::ToString() : Sequence::ToString() + " " + awaited;
}

std::string Command::QueueLogLine() const {
    return fmt::format("Executing: {}.", InstanceOf(*this).type->fullName);
}

bool Command::advance(const SequencePtr& part) {
    if (!part) throw ArgumentNullException("part");
    if (runningPart != part) runningPart = part;
    if (part->MoveNext()) return true;
    runningPart = nullptr;
    return false;
}

Routine Command::stepThrough(SequencePtr part) {
    while (advance(part)) co_yield part->Current();
}

ExecuteEnumerator::ExecuteEnumerator(SequencePtr sequence) : sequence(std::move(sequence)) {
    if (!this->sequence) throw ArgumentNullException();
}

std::string ExecuteEnumerator::ToString() const {
    return "ExecuteEnumerator for: " + (sequence ? sequence->ToString() : "");
}

Routine ExecuteEnumerator::execute() {
    while (advance(sequence)) co_yield sequence->Current();
    // Lets go of the finished sequence even while the command is still held; ToString allows for
    // its absence.
    sequence = nullptr;
}

CommandPtr AsCommand(SequencePtr sequence) {
    if (CommandPtr command = std::dynamic_pointer_cast<Command>(sequence)) return command;
    return std::make_shared<ExecuteEnumerator>(std::move(sequence));
}

}  // namespace kvr::commands
