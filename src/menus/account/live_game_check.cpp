#include "menus/account/live_game_check.h"

#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"

namespace kvr::menus {

using namespace engine;

namespace {

constexpr const char* Scenario = "Default";

/// None for a body that is not JSON, of another shape, or that names no match.
std::shared_ptr<net::KVRPlayerSession> readSession(const std::string& body) {
    try {
        auto session = net::JSON::Deserialize<net::KVRPlayerSession>(body);
        if (session && session->GameSession) return session;
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The live-game answer does not read: {0}", error.what()));
    }
    return nullptr;
}

}  // namespace

CheckForReconnectableLiveGameCommand::CheckForReconnectableLiveGameCommand(std::string gameURL,
                                                                           std::string platformToken,
                                                                           std::string client)
    : GameURL(std::move(gameURL)), PlatformToken(std::move(platformToken)), Client(std::move(client)) {}

Routine CheckForReconnectableLiveGameCommand::execute() {
    // The token is the one given here, not whatever the platform holds when the request leaves.
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        GameURL + Path + Client, "GET",
        online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without, {{"kvr_platform_token", PlatformToken}},
                                          TimeoutSeconds));
    co_yield request;
    if (request->Status().Failed()) co_return;
    const auto session = readSession(request->Response().Text().value_or(""));
    if (!session) co_return;
    // The lobby screen makes the reconnect, so that an edition's lobby makes its own; without one, the check fails.
    co_yield core::Finder::FindOrThrow<ILiveMatchEntry>()->ReconnectToLiveMatch(session, Scenario);
}

}  // namespace kvr::menus
