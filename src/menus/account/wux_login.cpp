/*
 * Signs a player in by user name and password and prepares the program's state for that account.
 * The routine clears the former sign-in, runs authenticate(), and only then connects the platform
 * socket and looks for a live game to rejoin. In between, authenticate() gets the token,
 * setUpAccount() builds the account from it, and reportLogin() sends what setUpAccount() stored.
 * The steps share the status field and the platform's current token, so their order matters.
 */
#include "menus/account/wux_login.h"

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/errors/error_info.h"
#include "core/platform/client_version.h"
#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "data/attributes/rv_attributes.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "menus/account/live_game_check.h"
#include "menus/progress/challenges.h"
#include "menus/progress/offline_challenges.h"
#include "net/account/account_provider.h"
#include "net/analytics/analytics_message.h"
#include "net/analytics/analytics_singleton.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/login.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_authentication.h"
#include "online/platform/platform_provider.h"
#include "online/platform/scoreboards.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::Finder::FindOrThrow;
using online::PlatformProvider;

namespace {

// The delta sent with the "install" scoreboard event, which setUpAccount() records at each sign-in
// that gets that far.
constexpr int installDelta = 100;

}  // namespace

WuxLogin::WuxLogin(std::string username, std::string password, std::string client)
    : username(std::move(username)), password(std::move(password)), client(std::move(client)) {}

Routine WuxLogin::execute() {
    // The old token goes first, so that the token check in authenticate() judges this sign-in and
    // not an earlier one.
    PlatformProvider::ClearToken();
    FindOrThrow<PlatformProvider>()->ClearUserData();
    // The nested routine reports through the shared status field, which is why status is read
    // right after the wait.
    co_yield authenticate();
    if (status.Failed()) {
        // Refused credentials, a missing token or a failed account set-up all end here, and the
        // next start will not repeat them by itself.
        Prefs::Get().RememberAutoLogin.Set(false);
        co_return;
    }
    const std::string server = Prefs::Get().SocialService.Get().value_or("") + online::UppercaseFirst(client);
    co_yield std::make_shared<online::ConnectPlatformSocket>(server, client);
    if (status.Failed()) co_return;
    // This comes last because it needs the token that authenticate() has obtained.
    co_yield commands::CommandUtil::Execute(std::make_shared<CheckForReconnectableLiveGameCommand>(
        Prefs::Get().GameURL.Get().value_or(""), PlatformProvider::TokenString(), client));
}

// Leaves its result in status. The account, the challenge progress and the login report are
// reached only with a valid token.
Routine WuxLogin::authenticate() {
    const std::string address = core::Format(AuthPath, Prefs::Get().PlatformAuthURL.Get().value_or(""));
    const auto authentication = std::make_shared<online::AuthenticatePlatformNoSession>(address, username, password);
    co_yield authentication;
    status = authentication->Status();
    if (status.Failed()) co_return;
    // A request can succeed and still leave no valid token, so this is checked apart from the
    // request's status.
    if (!PlatformProvider::HasValidToken()) {
        status = core::ErrorInfo(-1, std::make_exception_ptr(InvalidOperationException(NoTokenMessage)));
        co_return;
    }
    std::string accountID;
    // setUpAccount() throws when a required service is not found. The exception is kept inside the
    // -1 status, so the caller still sees the cause.
    try {
        accountID = setUpAccount();
    } catch (...) {
        status = core::ErrorInfo(-1, std::current_exception());
        co_return;
    }
    // The tracker is optional: without one the progress step is skipped and the sign-in goes on.
    if (const auto tracker = core::Finder::TryFind<Challenges>()) co_yield tracker->ReadProgressFromServer(client);
    reportLogin(accountID);
    Prefs::Get().SelectedTray.Set(Prefs::GetLastAccountInt("SelectedTray", -1));
}

// Needs a token to be present, since it dereferences it. It fills Screenname and ScreennameID for
// reportLogin() and answers an empty text for an account without an id.
std::string WuxLogin::setUpAccount() {
    const auto accounts = FindOrThrow<net::AccountProvider>();
    accounts->Initialize(online::AccountExtensions::ToSerializableAccount(*PlatformProvider::Token()));
    const net::AccountPtr account = accounts->Account();
    const std::string accountID = account->AccountID() ? account->AccountID()->ToString() : "";
    const auto challenges = core::Finder::TryFind<OfflineChallenges>();
    // The switch comes before LastAccount() is read for the scoreboard event below.
    if (challenges && account->AccountID()) challenges->SwitchAccount(*account->AccountID());
    Screenname = account->GetAttribute(data::RVAttributes::ScreenName)->Value();
    ScreennameID = account->GetAttribute(data::RVAttributes::ScreenNameID)->Value();

    const Prefs& prefs = Prefs::Get();
    // The event is started but not waited on, so it neither delays the sign-in nor changes its
    // status.
    commands::CommandUtil::Execute(std::make_shared<online::RecordScoreboardEvent>(
        "install", installDelta, OfflineChallenges::LastAccount(), prefs.PlatformScoreboardURL.Get().value_or(""),
        prefs.PlatformScoreboardClient.Get().value_or(""), true));
    return accountID;
}

// Must run after setUpAccount(), which sets both screen name fields; the account id is passed in
// because the command does not keep it.
void WuxLogin::reportLogin(const std::string& accountID) const {
    Value::Map data{{"account_id", accountID},
                    {"screenName", Value::Of(Screenname)},
                    {"screenName_id", Value::Of(ScreennameID)},
                    {"occured", Time::LocalMilliseconds()},
                    {"environment", Value::Of(Prefs::Get().Environment.Get())},
                    {"device_id", core::DeviceUniqueIdentifier::ID()},
                    {"device_type", Application::DeviceTypeName()},
                    {"client_platform", Application::PlatformName()},
                    {"client_version", core::ClientVersion::Version()},
                    {"locale", Application::LocaleName()}};
    net::AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<net::ClientAnalyticsMessage>("AccountLogin", data));
}

}  // namespace kvr::menus
