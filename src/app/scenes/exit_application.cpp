/*
 * Asks the endorser unless forced, then quits and yields each frame while the app still plays, so
 * the command does not end before the app does.
 */
#include "app/scenes/exit_application.h"

#include "core/services/finder.h"
#include "engine/device/application.h"

namespace kvr::app {

engine::Routine ExitApplication::execute() {
    if (!forced) {
        const auto request = std::make_shared<ExitApplicationRequest>();
        // Looked up only on this path, so a forced exit needs no endorser.
        co_yield core::Finder::FindOrThrow<ExitApplicationEndorser>()->Endorse(request);
        if (request->Denied()) co_return;
    }
    engine::Application::Quit();
    while (engine::Application::IsPlaying()) co_yield engine::NextFrame;
}

}  // namespace kvr::app
