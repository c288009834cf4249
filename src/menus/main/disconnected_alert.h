#pragma once

#include <optional>
#include <string>

#include "engine/canvas/graphics/rich_label.h"
#include "net/session/session_provider.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

class LoginForm;

/// In the menus, after the session was lost while the live lobby or the games in progress were open: signs in again
/// silently, and tells why the session was lost when that does not bring it back. It is passed through on the way to
/// the main menu, so going back passes over it, and the bar over the menus stands aside while it waits for its Ok.
class DisconnectedMenuAlert : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static void Describe(engine::Type<DisconnectedMenuAlert>& type);

    /// The localization key of a reason; none for one that leaves the label as it is.
    static std::optional<std::string> ReasonKey(net::DisconnectReasons reason);

    void OnStart() override;
    void OnDestroy() override;
    /// To the main menu; the back key does the same, as the menus the alert stands over have lost their session.
    void Ok();

    engine::Ref<engine::RichLabel> reason;

private:
    void onDisconnected(net::SessionProvider::Disconnected& event);
    engine::Routine recover(net::DisconnectReasons why);
    static bool watchedMenuOpen();

    engine::Ref<LoginForm> login;
    engine::Ref<net::SessionProvider> session;
};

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
