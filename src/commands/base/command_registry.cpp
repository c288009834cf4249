/*
 * Keeps raw pointers to commands, by instance id, under one mutex. The constructor and destructor
 * of Command add and remove the entries, so a pointer leaves the map before its command is gone; a
 * purge drops completed ones earlier. Listings purge, then filter, and hand out shared pointers.
 */
#include "commands/base/command_registry.h"

#include <functional>
#include <map>
#include <mutex>

#include "engine/base/global.h"

namespace kvr::commands::CommandRegistry {
namespace {

struct Registry {
    std::mutex mutex;
    /// By instance id, which only grows.
    std::map<int, Command*, std::greater<>> runningCommands;
};

Registry& registry() {
    return engine::Global<Registry>::Get();
}

std::vector<CommandPtr> listWhere(bool (*passes)(const Command&)) {
    // Must come before the lock: it takes the same mutex, which is not recursive.
    PurgeDeadCommands();
    std::vector<CommandPtr> listed;
    const std::scoped_lock lock(registry().mutex);
    // Each pointer taken here moves into the list, so no last release happens under the lock,
    // where the destructor's RemoveCommand would wait for the same mutex.
    for (const auto& [id, command] : registry().runningCommands) {
        if (!passes(*command)) continue;
        // Nobody holds a command that is still being built, or is being destroyed.
        if (CommandPtr held = command->weak_from_this().lock()) listed.push_back(std::move(held));
    }
    return listed;
}

}  // namespace

std::vector<CommandPtr> GetAllCommands() {
    return listWhere([](const Command&) { return true; });
}

std::vector<CommandPtr> GetPendingCommands() {
    return listWhere([](const Command& command) { return !command.Started(); });
}

std::vector<CommandPtr> GetRunningCommands() {
    return listWhere([](const Command& command) { return command.Started(); });
}

void PurgeDeadCommands() {
    const std::scoped_lock lock(registry().mutex);
    // HasEnded only reads an atomic flag, so it can be asked while another thread steps the
    // command.
    std::erase_if(registry().runningCommands, [](const auto& entry) { return entry.second->HasEnded(); });
}

void NewCommand(Command& command) {
    const std::scoped_lock lock(registry().mutex);
    registry().runningCommands.emplace(command.InstanceID(), &command);
}

void RemoveCommand(const Command& command) {
    Registry* existing = engine::Global<Registry>::TryGet();
    if (!existing) return;
    const std::scoped_lock lock(existing->mutex);
    // An id that a purge has already dropped is erased without effect.
    existing->runningCommands.erase(command.InstanceID());
}

}  // namespace kvr::commands::CommandRegistry
