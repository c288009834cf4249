/*
 * Tells the player of a lost session, in the menus and in a match. In the menus the alert acts
 * only while one of two online menus is open: it waits a frame, tries a silent sign-in unless the
 * cause was a duplicate login, and appears only if the session is still not whole. In a match
 * nothing is tried; the alert shows itself for two match types, and Ok leads back to the menus and
 * the login form.
 */
#include "menus/main/disconnected_alert.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "commands/chains/wrappers.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "menus/account/login_form.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/main/game_select_menu.h"
#include "online/lobby/lobby_session_provider.h"

namespace kvr::menus {

using namespace engine;
using core::Finder::FindOrThrow;
using core::Finder::TryFind;

namespace {

/// Ends when the lobby session, if one is being opened, has registered or has given up.
Routine lobbyRegistered() {
    // A lost socket counts as given up, and without a provider there is nothing to wait for. The
    // socket and the registration are asked anew each frame, and the wait has no time limit of its
    // own; recover sets one.
    const auto lobby = TryFind<online::LobbySessionProvider>();
    while (lobby && lobby->Socket() && !lobby->Initialized()) co_yield NextFrame;
}

}  // namespace

void DisconnectedMenuAlert::Describe(Type<DisconnectedMenuAlert>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.login.DisconnectedMenuAlert")
        .Field("reason", &DisconnectedMenuAlert::reason)
        .Operation("Ok", &DisconnectedMenuAlert::Ok);
}

std::optional<std::string> DisconnectedMenuAlert::ReasonKey(net::DisconnectReasons why) {
    switch (why) {
        case net::DisconnectReasons::UNKNOWN:
            return "disconnect.defaultReason";
        case net::DisconnectReasons::Error:
            return "disconnect.serverError";
        case net::DisconnectReasons::Logout:
            return "disconnect.userLogout";
        case net::DisconnectReasons::DuplicateLogin:
            return "disconnect.duplicateLogin";
        case net::DisconnectReasons::Timeout:
            return "disconnect.timeout";
        default:
            return std::nullopt;
    }
}

void DisconnectedMenuAlert::OnStart() {
    login = FindOrThrow<LoginForm>();
    session = TryFind<net::SessionProvider>();
    if (session) session->AddListener<net::SessionProvider::Disconnected>(this, &DisconnectedMenuAlert::onDisconnected);
}

void DisconnectedMenuAlert::OnDestroy() {
    if (session) {
        session->RemoveListener<net::SessionProvider::Disconnected>(this, &DisconnectedMenuAlert::onDisconnected);
    }
    DialogRenderer::OnDestroy();
}

void DisconnectedMenuAlert::onDisconnected(net::SessionProvider::Disconnected& event) {
    StartRoutine(recover(event.Reason));
}

bool DisconnectedMenuAlert::watchedMenuOpen() {
    return IsOpen<RankedGameSelect>() || IsOpen<ContinueGameMenu>();
}

Routine DisconnectedMenuAlert::recover(net::DisconnectReasons why) {
    // The open menu is checked at once, before the first wait, so a menu opened during the
    // recovery does not count.
    if (why == net::DisconnectReasons::Logout || !watchedMenuOpen()) co_return;
    // The provider tells of the loss while it still counts as signed in: in this frame the silent sign-in would see
    // a session and do nothing, and the session would seem to be back.
    co_yield NextFrame;
    // A duplicate login gets no silent sign-in and goes straight to the session test below.
    if (why != net::DisconnectReasons::DuplicateLogin) {
        login->SilentLogin();
        co_yield login->WaitForLogin();
        // The lobby session starts once the sign-in has ended, and only its registration makes the session whole
        // again: read before it, the session would always seem lost.
        co_yield SequencePtr(lobbyRegistered()) | commands::InterruptAfter(LoginForm::ShowWaitTimeout);
    }
    if (session && session->Initialized()) co_return;
    // A reason without a key leaves the label's text as it was, and the alert still opens.
    if (const auto key = ReasonKey(why); key && reason) reason->SetText(core::L::LT(*key));
    Top()->Goto(Ref<DisconnectedMenuAlert>(this));
}

void DisconnectedMenuAlert::Ok() {
    Goto<GameSelectMenu>();
}

void DisconnectedAlert::Describe(Type<DisconnectedAlert>& type) {
    type.Base<ui::DialogRenderer>().Field("reason", &DisconnectedAlert::reason).Operation("Ok", &DisconnectedAlert::Ok);
}

// Gives fixed English text, unlike the localization keys above. Logout has none, as onDisconnected
// returns before asking for it.
std::optional<std::string> DisconnectedAlert::ReasonText(net::DisconnectReasons why) {
    switch (why) {
        case net::DisconnectReasons::UNKNOWN:
            return "Lost connection to server";
        case net::DisconnectReasons::Error:
            return "Server Error";
        case net::DisconnectReasons::DuplicateLogin:
            return "Duplicate Login";
        case net::DisconnectReasons::Timeout:
            return "Connection Timed Out";
        default:
            return std::nullopt;
    }
}

void DisconnectedAlert::OnStart() {
    const auto match = TryFind<match::MatchModel>();
    const auto session = TryFind<net::SessionProvider>();
    if (!match || !session) return;
    using enum net::MatchType;
    // These matches never subscribe; onDisconnected narrows the rest to PBM and Friend when the
    // event comes, by the match's type at that moment.
    if (match->MatchType == Tutorial || match->MatchType == Solo || match->MatchType == PassAndPlay) return;
    session->AddListener<net::SessionProvider::Disconnected>(this, &DisconnectedAlert::onDisconnected);
}

void DisconnectedAlert::onDisconnected(net::SessionProvider::Disconnected& event) {
    const auto match = TryFind<match::MatchModel>();
    if (!match || (match->MatchType != net::MatchType::PBM && match->MatchType != net::MatchType::Friend)) return;
    if (event.Reason == net::DisconnectReasons::Logout) return;
    if (const auto text = ReasonText(event.Reason); text && reason) reason->text = *text;
    commands::CommandUtil::Execute(Show());
}

void DisconnectedAlert::Ok() {
    // A time scale changed during the match must not carry over into the menus.
    Time::SetScale(1);
    Hide();
    commands::CommandUtil::Execute(backToMenus());
}

// The order matters: the screen is dark before the scene changes, and GameSelectMenu is looked up
// only after the change, so that the one in the new scene is found. The login form then opens and
// leads on to ContinueGameMenu, and the fade back starts from black.
Routine DisconnectedAlert::backToMenus() {
    co_yield app::TambleCameraFade::GetFadeToBlack();
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus);
    co_yield FindOrThrow<GameSelectMenu>()->Show();
    if (const auto top = ui::DialogRenderer::Top()) top->Goto<LoginForm>()->ThenContinueTo<ContinueGameMenu>();
    app::TambleCameraFade::JumpToBlack();
    co_yield app::TambleCameraFade::GetFadeFromBlack();
}

}  // namespace kvr::menus
