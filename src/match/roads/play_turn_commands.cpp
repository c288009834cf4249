#include "match/roads/play_turn_commands.h"

#include "app/preferences/prefs.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "match/model/match_model.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/online_tls.h"

namespace kvr::match {

using namespace engine;

namespace {

constexpr int RequestSeconds = 30;

/// None for a body that is empty, not JSON, or of another shape.
std::shared_ptr<net::KVRGameSession> readSession(const std::string& body) {
    try {
        return net::JSON::Deserialize<net::KVRGameSession>(body);
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The play-turn answer does not read: {0}", error.what()));
    }
    return nullptr;
}

}  // namespace

PlayAsyncTurnCommand::PlayAsyncTurnCommand(core::GameID gameID, std::string client, int retries)
    : Client(client.empty() ? core::ClientVersion::Client() : std::move(client)), gameID(gameID), retries(retries) {}

Routine PlayAsyncTurnCommand::execute() {
    const std::string url = core::Format("{0}playturn?gameID={1}&client={2}",
                                         app::Prefs::Get().GameURL.Get().value_or(""), gameID.ToString(), Client);
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, RequestSeconds));
    co_yield request;
    if (request->Status().Failed()) {
        status = request->Status();
        co_return;
    }
    GameSession = readSession(request->Response().Text().value_or(""));
    if (!GameSession) {
        status = core::ErrorInfo(-1);
        co_return;
    }
    const commands::FailableCommandPtr rejoin = MatchModel::Find()->ReJoinOnlineMatch(GameSession, retries);
    if (!rejoin) co_return;
    co_yield rejoin;
    status = rejoin->Status();
}

}  // namespace kvr::match
