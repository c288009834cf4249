/*
 * Asks the game service for the account's games, then uses the answer to trim the stored list of
 * processed game results. The request routine ends with a list in place even when nothing was
 * received, so a caller tells a failure from a true empty list by the answered flag. Trimming runs
 * only after a list has been read, because it takes absence from that list as proof that a game is
 * gone.
 */
#include "online/matchmaking/reconnectable_games.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "engine/device/application.h"
#include "net/account/account_provider.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"

namespace kvr::online {

using namespace engine;

Routine GetReconnectableGames::execute() {
    const std::string base = app::Prefs::Get().GameURL.Get().value_or("");
    // With no base address or no network the command ends without a request; `answered` stays
    // false and the stored results are left alone.
    if (base.empty() || Application::Reachability() == NetworkReachability::NotReachable) {
        games.emplace();
        co_return;
    }
    const auto request = std::make_shared<net::KvrWebRequestCommand>(base + "getgames?client=" + client, "GET",
                                                                     OnlineTls::RequestOptions(OnlineTls::Token::With));
    co_yield request;
    if (request->Status().Succeeded()) {
        try {
            games = net::JSON::TryDeserialize<std::vector<app::SaveMetaData>>(request->Response().Text().value_or(""));
        } catch (const std::exception&) {
            games.reset();
        }
    }
    // False for a failed request as well as for text that gives no list, while an empty list from
    // the service counts as an answer.
    answered = games.has_value();
    // Without a list nothing is known of which games are gone, so the processed results stay.
    if (!answered) {
        games.emplace();
        co_return;
    }
    pruneProcessedGameResults();
}

void GetReconnectableGames::pruneProcessedGameResults() const {
    // The processed results belong to the account; after a lost session the token may outlast it.
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    if (!accounts || !accounts->Initialized()) return;
    auto& setting = app::Prefs::Get().ProcessedGameResults;
    const std::string stored = setting.Get().value_or("");
    std::vector<std::string> kept;
    // With "a,b,,a" stored and only game a listed, the result is "a": b has no game, and the empty
    // part and the repeat are skipped. Ids are compared as exact text.
    for (const auto part : std::views::split(stored, ',')) {
        const std::string id(part.begin(), part.end());
        if (id.empty() || std::ranges::find(kept, id) != kept.end()) continue;
        const bool active =
            std::ranges::any_of(*games, [&](const app::SaveMetaData& game) { return game.gameID.ToString() == id; });
        if (active) kept.push_back(id);
    }
    std::string joined;
    for (const std::string& id : kept) joined += (joined.empty() ? "" : ",") + id;
    // When no id is kept this stores an empty string, which the next run reads as no ids.
    setting.Set(joined);
}

std::shared_ptr<MatchQueuePlayerEnteredCommand> MatchQueuePlayerEnteredCommand::FromMessage(
    const MatchQueuePlayerEntered&) {
    return std::make_shared<MatchQueuePlayerEnteredCommand>();
}

Routine MatchQueuePlayerEnteredCommand::execute() {
    co_return;
}

}  // namespace kvr::online
