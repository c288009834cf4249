#pragma once

#include "app/startup/bootstrap.h"

namespace kvr::menus {

/// Opens the scene "Menus" on its own: the app starts through "Main" as always, and then takes the framework's way to
/// the main menu instead of the product's.
class MenusBootstrap : public app::Bootstrap {
public:
    static void Describe(engine::Type<MenusBootstrap>& type);

    MenusBootstrap() { Destination = app::BootstrapDestination::Other; }

    void Continue() override;
    /// When it starts the app, the rest of its scene waits switched off, for it is replaced before the services that
    /// it needs are up.
    void OnCreate() override;
};

}  // namespace kvr::menus
