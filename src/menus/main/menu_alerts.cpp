/*
 * Reports two kinds of trouble in dialogs: a list of games under an error, and a network that went
 * away while a dialog was showing.
 */
#include "menus/main/menu_alerts.h"

#include "core/localization/l.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"

namespace kvr::menus {

using namespace engine;

void GamesListErrorDialog::Describe(Type<GamesListErrorDialog>& type) {
    type.Base<ui::ErrorDialog>().Field("gameList", &GamesListErrorDialog::gameList);
}

GamesListErrorDialog& GamesListErrorDialog::WithMessage(std::string text, const std::vector<std::string>& games) {
    std::string list;
    // The line break goes before each name but the first, so "A" and "B" give two lines with none
    // left over.
    for (std::size_t index = 0; index < games.size(); ++index) list += (index == 0 ? "" : "\n") + games[index];
    if (gameList) gameList->text = std::move(list);
    ConfirmDialog::WithMessage(std::move(text));
    return *this;
}

void NetworkObserver::Describe(Type<NetworkObserver>& type) {
    type.Base<data::ManagedDataObserver>().Field("OnDisconnect", &NetworkObserver::OnDisconnect);
}

// The handle is kept after the watch has ended, so further updates during the same showing start
// no second one. Hiding the dialog clears it for the next showing.
void NetworkObserver::dirtyUpdate() {
    if (Model()->IsShowing()) {
        if (!networkMonitor) networkMonitor = StartRoutine(watchNetwork());
        return;
    }
    if (networkMonitor) networkMonitor->Stop();
    networkMonitor = nullptr;
}

Routine NetworkObserver::watchNetwork() {
    // The ended check stays recorded, so one showing raises one alert.
    while (core::KVRApplication::NetworkAvailable()) co_yield NextFrame;
    onNetworkDisconnect();
}

void NetworkObserver::onNetworkDisconnect() {
    const auto dialog = core::Finder::FindOrThrow<ui::ErrorDialog>();
    dialog->WithMessage(core::L::LT("rankedselect.errors.connectfailed"));
    // Runs on the error dialog, not inside the watch, and is not waited for: OnDisconnect is
    // raised straight after.
    dialog->StartRoutine(dialog->ShowOnStack());
    OnDisconnect.Raise();
}

}  // namespace kvr::menus
