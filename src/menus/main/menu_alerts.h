#pragma once

#include <string>
#include <vector>

#include "data/updates/managed_data_provider.h"
#include "engine/base/event.h"
#include "engine/routines/scheduler.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_renderer_view_model.h"

namespace kvr::menus {

/// An error about a number of games, listed one to a line under the message.
class GamesListErrorDialog : public ui::ErrorDialog {
public:
    static void Describe(engine::Type<GamesListErrorDialog>& type);

    GamesListErrorDialog& WithMessage(std::string text, const std::vector<std::string>& games);

    engine::Ref<engine::RichLabel> gameList;
};

/// Sits on a dialog and tells the player, once a showing, that the network has gone.
class NetworkObserver : public data::ManagedDataObserverOf<ui::DialogRendererViewModel> {
public:
    static void Describe(engine::Type<NetworkObserver>& type);

    engine::Event<> OnDisconnect;

protected:
    void dirtyUpdate() override;
    virtual void onNetworkDisconnect();

private:
    engine::Routine watchNetwork();

    engine::RoutineHandle networkMonitor;
};

}  // namespace kvr::menus
