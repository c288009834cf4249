#pragma once

#include <optional>
#include <string>

#include "engine/canvas/graphics/rich_label.h"
#include "net/session/session_provider.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// Tells the player in an online match why the session was lost, and leads back to the menus.
class DisconnectedAlert : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<DisconnectedAlert>& type);

    /// The label's text for a reason; none for one that leaves it, and for a sign-out, which shows nothing.
    static std::optional<std::string> ReasonText(net::DisconnectReasons reason);

    void OnStart() override;
    void Ok();

    engine::Ref<engine::RichLabel> reason;

private:
    void onDisconnected(net::SessionProvider::Disconnected& event);
    static engine::Routine backToMenus();
};

}  // namespace kvr::menus
