/*
 * Keeps the set of queues the player is in and matches it to the matchmaking service. Requests go
 * out through one helper, and their routines correct the set when the answer arrives: joining is
 * recorded first and undone on refusal, leaving is recorded only on success. Each change to the
 * set ends in one notification. Apart from that, a table of games and turns filters out repeated
 * play-by-mail announcements.
 */
#include "online/matchmaking/play_queue.h"

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/platform/client_version.h"
#include "core/text/to_text.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"

namespace kvr::online {

using namespace engine;

bool QueueNameUtil::IsPvP(QueueName name) {
    return name == QueueName::TambleOneVsOne;
}

// No queue at all is not player against player.
bool QueueNameUtil::IsPvP(std::optional<QueueName> name) {
    return name && IsPvP(*name);
}

void PlayQueue::RequestQueueMatch(const std::optional<net::SerializableDeck>&, QueueName queue, const net::TextMap&) {
    const std::string name = core::ToText(queue);
    const Value::Map body{{"queueName", name},
                          {"clientVersion", core::ClientVersion::Version()},
                          {"clientPlatform", Application::PlatformName()}};
    const auto request = post("addparticipant", net::JSON::ToJSON(Value(body)));
    // Without a service nothing is recorded, so no queue is shown that nobody could confirm.
    if (!request) return;
    // Recorded before the routine starts, so that a refusal always finds the entry to remove.
    AddToQueues(name);
    StartRoutine(join(name, request));
}

// Both parameters are held by value because the routine outlives the call that started it.
Routine PlayQueue::join(std::string queue, std::shared_ptr<net::KvrWebRequestCommand> request) {
    co_yield request;
    // Shown as joined at once; a refusal must not leave the player waiting in a queue that never took them.
    if (request->Status().Succeeded()) co_return;
    Log::Warning("The matchmaking service did not take the player into " + queue + ": " + request->Status().ToString());
    // Removed before the refusal is raised, so its listeners already find the queue gone.
    RemoveFromQueues(queue);
    OnQueueRefused.Raise(queue);
}

void PlayQueue::RequestLeaveQueue(const std::string& queue) {
    if (app::Prefs::Get().MatchmakingURL.Get().value_or("").empty()) return;
    StartRoutine(leave(queue));
}

Routine PlayQueue::leave(std::string queue) {
    const auto request = post("removeparticipant", queue);
    co_yield request;
    if (request->Status().Succeeded()) RemoveFromQueues(queue);
}

// Touches one entry and leaves the other queues alone. A failed request changes neither the set
// nor the initialized state.
Routine PlayQueue::RefreshQueueList() {
    const auto request = post("isinqueue", "PBMTwoPlayer");
    if (!request) co_return;
    co_yield request;
    if (request->Status().Failed()) co_return;
    // The match is exact: any other successful answer counts as not being in the queue.
    if (request->Response().Text() == "In Queue") {
        queues.insert("PBMTwoPlayer");
    } else {
        queues.erase("PBMTwoPlayer");
    }
    setInitialized(true);
    changed();
}

// Replaces the whole set; names given twice are kept once.
void PlayQueue::SetupQueueList(const std::vector<std::string>& names) {
    queues = {names.begin(), names.end()};
    setInitialized(true);
    changed();
}

// Listeners are told even if the name was there already; removing an absent name notifies as well.
void PlayQueue::AddToQueues(const std::string& name) {
    queues.insert(name);
    changed();
}

void PlayQueue::RemoveFromQueues(const std::string& name) {
    queues.erase(name);
    changed();
}

// A found match counts as turn 0, the entry that SetTurnPlayed and ResetTurnPlayed change.
bool PlayQueue::ReceivedPBMMatchFound(const net::PBMMatchFound& message) {
    return markTurn(message.GameID, 0);
}

bool PlayQueue::ReceivedPBMTurnReady(const net::PBMTurnReady& message) {
    return markTurn(message.GameID, message.TurnNumber);
}

// A new entry starts as false, so the first announcement of turn 3 returns true and marks it, and
// a second returns false. Announcements without a game share the entry of a default id.
bool PlayQueue::markTurn(const std::optional<core::GameID>& game, int turn) {
    bool& played = turnsPlayed[game.value_or(core::GameID())][turn];
    return !std::exchange(played, true);
}

void PlayQueue::changed() {
    markDirty();
    OnQueueUpdated.Raise();
}

// Null stands for an empty service address, which callers must rule out before they yield the
// request.
std::shared_ptr<net::KvrWebRequestCommand> PlayQueue::post(const std::string& path, std::string body) const {
    const std::string base = app::Prefs::Get().MatchmakingURL.Get().value_or("");
    if (base.empty()) return nullptr;
    engine::HttpHeaders headers;
    headers.Set("Content-Type", "text/html; charset=utf-8");
    return std::make_shared<net::HttpPostRequest>(base + path, std::move(body),
                                                  OnlineTls::RequestOptions(OnlineTls::Token::With, headers));
}

}  // namespace kvr::online
