#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/routines/sequence.h"

namespace kvr::net {
class Notifications;
}

// What the shell asks of the libraries above it. Each is a component that the service locator finds, and the step that
// needs one fails without it.

namespace kvr::app {

class Bootstrap;

/// Brings the account's notifications.
class INotificationsConnector {
public:
    virtual ~INotificationsConnector() = default;
    /// Gives `notifications` a source at that address, which acknowledges nothing by itself.
    virtual void Connect(net::Notifications& notifications, const std::string& url, const std::string& client) = 0;
};

/// The first screen of the scene "Menus".
class IMainMenu {
public:
    virtual ~IMainMenu() = default;
    virtual engine::SequencePtr ShowMainMenu() = 0;
    /// The message of the day, and whatever else greets the player once the menu is up.
    virtual engine::SequencePtr ShowStartUpPrompts() = 0;
};

/// Starts a match for a match scene that was opened on its own.
class IDebugMatchStart {
public:
    virtual ~IDebugMatchStart() = default;
    virtual engine::SequencePtr BootstrapToPlaymat(engine::Ref<Bootstrap> bootstrap) = 0;
};

/// The animated view that covers the screen between scenes. Scene data hands it to the `SceneTransitionManager`.
class ICurtainView {
public:
    virtual ~ICurtainView() = default;
    virtual bool GetAnimationFlag(const std::string& flag) const = 0;
    virtual void SetAnimationFlag(const std::string& flag, bool value) = 0;
    /// Ends when the view's animation next emits the signal.
    virtual engine::SequencePtr WaitForSignal(const std::string& signal) = 0;
};

}  // namespace kvr::app
