/*
 * Holds the engine's quit back until the app's own sequence has run. The hook refuses at first and
 * starts requestQuit, which asks the endorser and, unless denied, goes on to ForceQuit. That
 * starts safeQuit: the blocking handlers, then the plain ones, then quitApproved and a second
 * quit, which the hook now lets through.
 */
#include "commands/application/exit_application_control.h"

#include <utility>
#include <vector>

#include "commands/blocks/groups.h"
#include "commands/chains/outcomes.h"
#include "core/client/application_quit_handler.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/device/application.h"

namespace kvr::commands {

using namespace engine;

namespace {

CommandPtr dispatchBlockingQuit() {
    std::vector<CommandPtr> commands;
    for (const auto& handler : Scenes::FindComponents<IBlockingApplicationQuitHandler>()) {
        // A handler that throws while making its command is logged and left out, so the others are
        // still waited for.
        Log::Guard([&] { commands.push_back(AsCommand(handler->HandleBlockingApplicationQuit())); });
    }
    return Parallel(std::move(commands)) | WithExceptionHandling();
}

void dispatchQuit() {
    for (const auto& handler : Scenes::FindComponents<core::IApplicationQuitHandler>()) {
        if (handler) Log::Guard([&] { handler->HandleApplicationQuit(); });
    }
}

}  // namespace

void ExitApplicationControl::Describe(Type<ExitApplicationControl>& type) {
    type.Base<Component>()
        .Named("kvr.core.client.ExitApplicationControl")
        .Operation("RequestQuit", &ExitApplicationControl::RequestQuit)
        .Operation("ForceQuit", &ExitApplicationControl::ForceQuit);
}

void ExitApplicationControl::OnEnable() {
    quitHook = Application::AddWantsToQuitHook([this] { return wantsToQuit(); });
}

bool ExitApplicationControl::wantsToQuit() {
    // A denied request clears quitting, so a later quit asks again. While one is pending, further
    // attempts are just refused.
    if (!quitting && !quitSequenceStarted) RequestQuit();
    return quitApproved;
}

void ExitApplicationControl::RequestQuit() {
    quitting = true;
    StartRoutine(requestQuit());
}

void ExitApplicationControl::ForceQuit() {
    // The flag is never cleared, so later calls do nothing and the handlers run once.
    if (!std::exchange(quitSequenceStarted, true)) StartRoutine(safeQuit());
}

void ExitApplicationControl::GlobalForceQuit() {
    if (const auto control = core::Finder::TryFind<ExitApplicationControl>()) {
        control->ForceQuit();
    } else {
        Application::Quit();
    }
}

Routine ExitApplicationControl::requestQuit() {
    const auto request = std::make_shared<ExitApplicationRequest>();
    if (const auto endorser = core::Finder::TryFind<core::IEndorser<ExitApplicationRequest>>()) {
        co_yield endorser->Endorse(request);
    }
    if (request->Denied()) {
        quitting = false;
    } else {
        ForceQuit();
    }
}

Routine ExitApplicationControl::safeQuit() {
    co_yield dispatchBlockingQuit();
    dispatchQuit();
    // Set before Quit, since the hook answers with it and would otherwise refuse this quit too.
    quitApproved = true;
    Application::Quit();
}

}  // namespace kvr::commands
