/*
 * Runs several pieces of work as one command, in two ways. ExecuteSerial steps its items itself
 * through advance, so Abandon stops the current one. ExecuteParallel hands its commands to the
 * executor and then only watches until all have completed. The Serial and Parallel functions turn
 * their argument forms into these two.
 */
#include "commands/blocks/groups.h"

#include "commands/runners/command_util.h"
#include "engine/time/time.h"

namespace kvr::commands {

using namespace engine;

namespace {

std::string describe(const auto& items) {
    std::string text;
    for (const auto& item : items) {
        if (&item != items.data()) text += ", ";
        if (item) text += item->ToString();
    }
    return text;
}

}  // namespace

std::string ExecuteSerial::ToString() const {
    return "ExecuteSerial: (" + describe(commands) + ")";
}

Routine ExecuteSerial::execute() {
    for (const SequencePtr& item : commands) {
        while (advance(item)) co_yield item->Current();
    }
}

std::string ExecuteParallel::ToString() const {
    return "ExecuteParallel: " + (Started() ? describe(commands) : "Not yet executing.");
}

Routine ExecuteParallel::execute() {
    commands = source();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // The first command starts at once. With a stagger of 0.5 and frames of 0.2, each later
        // one waits three frames (0.2, 0.4, 0.6), and the 0.1 over is not carried on.
        for (float waited = 0; i > 0 && waited < staggerTime;) {
            waited += Time::Delta();
            co_yield NextFrame;
        }
        CommandUtil::Execute(commands[i]);
    }
    // A command that ended by an exception counts as completed as well, so it does not hold up the
    // rest.
    for (const CommandPtr& command : commands) {
        while (!command->Completed()) co_yield NextFrame;
    }
}

CommandPtr Serial(std::initializer_list<SequencePtr> items) {
    return Serial(std::vector<SequencePtr>(items));
}

CommandPtr Serial(std::vector<SequencePtr> items) {
    return std::make_shared<ExecuteSerial>(std::move(items));
}

CommandPtr Serial(const std::vector<CommandPtr>& commands) {
    return Serial(std::vector<SequencePtr>(commands.begin(), commands.end()));
}

CommandPtr Parallel(std::initializer_list<SequencePtr> items, float staggerTime) {
    std::vector<CommandPtr> commands;
    // Wrapped now, so an absent item throws when the group is built, not when it runs.
    for (const SequencePtr& item : items) commands.push_back(AsCommand(item));
    return Parallel(std::move(commands), staggerTime);
}

CommandPtr Parallel(std::vector<CommandPtr> commands, float staggerTime) {
    return Parallel([commands = std::move(commands)] { return commands; }, staggerTime);
}

CommandPtr Parallel(ExecuteParallel::Source source, float staggerTime) {
    return std::make_shared<ExecuteParallel>(std::move(source), staggerTime);
}

}  // namespace kvr::commands
