/*
 * Asks the game service to start a game against the given friends, then has the live lobby join
 * the session that comes back. The routine builds the address, waits for the request, reads the
 * session from the answer and waits for the lobby's join. Each step needs the one before, so the
 * first that fails sets the status and ends the routine.
 */
#include "menus/account/request_friend_match.h"

#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/to_text.h"
#include "engine/base/log.h"
#include "engine/network/url.h"
#include "menus/account/live_game_check.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"

namespace kvr::menus {

using namespace engine;

namespace {

constexpr const char* Scenario = "Default";

// Puts the separator between parts only: {"a", "b"} gives "a, b", and an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

RequestFriendMatch::RequestFriendMatch(std::vector<core::AccountID> againstAccounts,
                                       std::vector<std::string> accountNames, int aiCount, int aiLevel,
                                       std::string client)
    : againstAccounts(std::move(againstAccounts)),
      accountNames(std::move(accountNames)),
      aiCount(aiCount),
      aiLevel(aiLevel),
      Client(std::move(client)) {}

// Names are escaped one by one before they are joined, while ids go in as their plain text. The
// placeholders are filled by position, so the argument order must follow Address. An unset game
// address counts as empty.
std::string RequestFriendMatch::Url() const {
    std::vector<std::string> ids;
    for (const core::AccountID& account : againstAccounts) ids.push_back(core::ToText(account));
    std::vector<std::string> names;
    for (const std::string& name : accountNames) names.push_back(EscapeUrl(name));
    return core::Format(Address, app::Prefs::Get().GameURL.Get().value_or(""), std::to_string(aiCount),
                        std::to_string(aiLevel), joined(ids), joined(names), Client);
}

Routine RequestFriendMatch::execute() {
    std::string url;
    // Url() can throw while formatting, so that is caught here and becomes status -1 before any
    // request is made.
    try {
        url = Url();
    } catch (const std::exception& error) {
        Log::Error(std::string("Friend game address: ") + error.what());
        status = core::ErrorInfo(-1);
        co_return;
    }
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, RequestSeconds));
    co_yield request;
    if (request->Status().Failed()) {
        status = request->Status();
        co_return;
    }
    // When reading throws, the assignment does not happen and GameSession stays null, so the check
    // below covers both an unreadable answer and one that yields no session.
    try {
        GameSession = net::JSON::Deserialize<net::KVRGameSession>(request->Response().Text().value_or(""));
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The friend game's answer does not read: {0}", error.what()));
    }
    if (!GameSession) {
        status = core::ErrorInfo(-1);
        co_return;
    }
    // The lobby screen makes the join, as an edition's lobby makes its own; without one there is no join to make.
    engine::Ref<ILiveMatchEntry> lobby;
    try {
        lobby = core::Finder::FindOrThrow<ILiveMatchEntry>();
    } catch (...) {
        status = core::ErrorInfo(std::current_exception());
        co_return;
    }
    const commands::FailableCommandPtr join = lobby->JoinOnlineMatch(GameSession, Scenario);
    co_yield join;
    // From here the join alone decides the outcome, whether it succeeded or failed.
    status = join->Status();
}

}  // namespace kvr::menus
