#pragma once

#include "engine/scene/component.h"

namespace kvr::app {

BOOST_DEFINE_ENUM_CLASS(BootstrapDestination, MainMenu, Playmat, Other)

/// Lets a developer open a scene on its own: it starts the app through "Main", and then leads to its destination in
/// place of the first screen. In an app that already runs it removes itself.
class Bootstrap : public engine::Component {
public:
    static void Describe(engine::Type<Bootstrap>& type);

    /// The one that started the app, if any did.
    static engine::Ref<Bootstrap> Instance();

    /// Called by the start-up. Into a match it goes through the scene's `IDebugMatchStart`, and fails without one.
    virtual void Continue();

    void OnCreate() override;

    BootstrapDestination Destination = BootstrapDestination::MainMenu;
};

}  // namespace kvr::app
