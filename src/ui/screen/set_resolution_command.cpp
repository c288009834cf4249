/*
 * Carries out a display switch as a routine spread over several frames. It gathers the resize
 * handlers, drives their preparations to the end, sets the mode, waits a frame and then notifies
 * the same handlers.
 */
#include "ui/screen/set_resolution_command.h"

#include "commands/blocks/groups.h"
#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/device/screen.h"
#include "engine/scene/component.h"

namespace kvr::ui {

using namespace engine;

bool SetResolutionCommand::IsInEffect() const {
    return Screen::Size() == Vector2Int(width, height) && Screen::IsFullScreen() == fullScreen;
}

Routine SetResolutionCommand::execute() {
    if (IsInEffect()) co_return;

    const auto handlers = Scenes::FindComponents<IScreenResizeHandler>();
    std::vector<commands::CommandPtr> preparations;
    for (const auto& handler : handlers) preparations.push_back(commands::AsCommand(handler->PreScreenResize()));
    // The preparations run side by side, so one slow handler does not hold up the start of the
    // others.
    const commands::CommandPtr prepare = commands::Parallel(std::move(preparations));
    while (advance(prepare)) co_yield prepare->Current();

    Screen::SetResolution(width, height, fullScreen);
    // The new size is read back only after this frame, by the handlers and by the check below.
    co_yield NextFrame;

    for (const auto& handler : handlers) {
        // A handler may have been destroyed while the routine was waiting.
        if (handler) handler->PostScreenResize();
    }
    if (!IsInEffect()) logOverride();
}

void SetResolutionCommand::logOverride() const {
    Log::Info(
        core::Format("Attempted to set resolution to {0}x{1}, fullScreen {2}, but the display overrode that, "
                     "setting {3}x{4}, fullScreen {5}",
                     width, height, fullScreen, Screen::Width(), Screen::Height(), Screen::IsFullScreen()));
}

}  // namespace kvr::ui
