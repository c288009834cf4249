/*
 * Frees memory in a fixed order: caches first, then unused assets, then the heap's free pages, and
 * last the entries of completed commands and the dispatcher's clean-up. MemoryWatchdog puts the
 * two static steps around an unload of its own.
 */
#include "commands/application/free_memory_command.h"

#include <malloc.h>

#include "commands/base/command_registry.h"
#include "core/events/event_dispatcher.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/log.h"

namespace kvr::commands {

using namespace engine;

void FreeMemoryCommand::DropCaches() {
    if (const auto audio = AudioController::Instance()) audio->UnloadAllAudioClips();
    core::Finder::ClearCache();
}

void FreeMemoryCommand::PurgeDeadEntries() {
    CommandRegistry::PurgeDeadCommands();
    if (const auto dispatcher = core::Finder::TryFind<core::EventDispatcher>()) dispatcher->Cleanup();
}

Routine FreeMemoryCommand::execute() {
    using enum FreeMemoryOptions;
    DropCaches();
    if (has(UnloadUnusedResources)) co_yield Resources::UnloadUnused();
    // Holds only when both bits are set: with 1 alone, 1 | 3 is 3, not 1.
    if (has(UnloadUnusedResources | GarbageCollect)) {
        Log::Warning(
            "Using both FreeMemoryOptions.UnloadUnusedResources & FreeMemoryOptions.GarbageCollect is not "
            "recommneded.");
    }
    // Comes after the unload, so that heap memory freed by it can go back too.
    if (has(GarbageCollect)) malloc_trim(0);
    PurgeDeadEntries();
}

}  // namespace kvr::commands
