#pragma once

#include "commands/base/command.h"
#include "core/endorsement/request.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::commands {

/// What `ExitApplicationControl` puts to the scene's endorser, if there is one, before it quits.
class ExitApplicationRequest final : public core::Request {};

/// A component with work that must finish before the application quits.
class IBlockingApplicationQuitHandler {
public:
    virtual ~IBlockingApplicationQuitHandler() = default;
    virtual CommandPtr HandleBlockingApplicationQuit() = 0;
};

/// Turns the engine's quit into the app's own: it asks the endorser, waits for the blocking quit handlers, tells the
/// plain ones, and only then lets the engine go. The handlers run once, and none can stop the quit by throwing.
class ExitApplicationControl final : public engine::Component {
public:
    static void Describe(engine::Type<ExitApplicationControl>& type);

    void RequestQuit();
    /// Skips the endorser, but not the handlers.
    void ForceQuit();
    /// `ForceQuit` of the scene's control; without one, the engine quits at once.
    static void GlobalForceQuit();

    void OnEnable() override;
    void OnDisable() override { quitHook.Reset(); }

private:
    bool wantsToQuit();
    engine::Routine requestQuit();
    engine::Routine safeQuit();

    engine::Subscription quitHook;
    bool quitting = false;
    bool quitSequenceStarted = false;
    bool quitApproved = false;
};

}  // namespace kvr::commands
