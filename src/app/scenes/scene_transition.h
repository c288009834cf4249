#pragma once

#include "app/services/edition_services.h"
#include "commands/base/command.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Draws a full-screen curtain, and takes it away.
class SceneTransitionManager final : public engine::Component {
public:
    static void Describe(engine::Type<SceneTransitionManager>& type);

    /// Ends when the curtain's animation says "Unblock".
    engine::Routine Transition(bool visible);
    bool IsInTransition() const;

    engine::Ref<ICurtainView> curtain;
};

/// The fades of the scene's `SceneTransitionManager`. Without one they end at once, and the screen counts as black.
namespace TambleCameraFade {

commands::CommandPtr GetFadeToBlack();
commands::CommandPtr GetFadeFromBlack();
/// Does nothing: only the fades move the curtain.
void JumpToBlack();
bool IsBlack();

}  // namespace TambleCameraFade

}  // namespace kvr::app
