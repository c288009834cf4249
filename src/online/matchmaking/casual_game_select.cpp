/*
 * Runs the casual queue dialog against the game service. Each showing starts a poll that repeats
 * until a request fails, the dialog is hidden or a later showing takes over. Joining and leaving
 * are separate routines, and their answers reach the screen through the same two helpers as the
 * poll's, so the buttons and labels follow whichever answer came last.
 */
#include "online/matchmaking/casual_game_select.h"

#include "app/preferences/prefs.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"

namespace kvr::online {

using namespace engine;

namespace {

// The path is appended with nothing in between, so the configured address must bring its own
// trailing slash. Joining and leaving are GET requests too.
std::shared_ptr<net::KvrWebRequestCommand> gameServiceRequest(const std::string& path) {
    return std::make_shared<net::KvrWebRequestCommand>(app::Prefs::Get().GameURL.Get().value_or("") + path, "GET",
                                                       OnlineTls::RequestOptions(OnlineTls::Token::With));
}

/// None unless the service answered with a success and a body that reads.
template <class Answer>
std::optional<Answer> answerOf(const net::KvrWebRequestCommand& request) {
    const net::WebResponseData& response = request.Response();
    if (response.HasNetworkError() || response.Code < 200 || response.Code > 299) return std::nullopt;
    // A body that cannot be parsed counts as a failed request, so callers have one case to test
    // instead of an exception inside their routine.
    try {
        return net::JSON::TryDeserialize<Answer>(response.Text().value_or(""));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void CasualQueueStatus::Describe(Type<CasualQueueStatus>& type) {
    type.Field("in_queue", &CasualQueueStatus::InQueue).Field("queued_players", &CasualQueueStatus::QueuedPlayers);
}

void JoinedCasualQueue::Describe(Type<JoinedCasualQueue>& type) {
    type.Field("queued_players", &JoinedCasualQueue::QueuedPlayers);
}

void CasualGameSelect::Describe(Type<CasualGameSelect>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("joinButton", &CasualGameSelect::joinButton)
        .Field("leaveButton", &CasualGameSelect::leaveButton)
        .Field("queueSizeLabel", &CasualGameSelect::queueSizeLabel)
        .Field("inQueueLabel", &CasualGameSelect::inQueueLabel)
        .Operation("JoinCasualQueue", &CasualGameSelect::JoinCasualQueue)
        .Operation("LeaveCasualQueue", &CasualGameSelect::LeaveCasualQueue);
}

// Not a coroutine itself, so the count goes up at the call, and the routine carries its own number
// from then on.
Routine CasualGameSelect::Show() {
    return showFor(++showings);
}

Routine CasualGameSelect::showFor(std::uint64_t showing) {
    co_yield DialogRenderer::Show();
    // Whether the player is queued is unknown until the first status arrives, so neither button
    // can be used before that.
    joinButton->SetInteractable(false);
    leaveButton->SetInteractable(false);
    leaveButton->sceneObject().SetActive(false);
    // Must be set before the poll starts, which would otherwise stop after its first answer.
    active = true;
    StartRoutine(pollStatus(showing));
}

// Stops no routine: a waiting poll still sends one more request, then sees the flag and ends.
void CasualGameSelect::Hide() {
    DialogRenderer::Hide();
    active = false;
}

// Locked before the request leaves, so that a second click does not send another while the answer
// is pending.
void CasualGameSelect::JoinCasualQueue() {
    joinButton->SetInteractable(false);
    StartRoutine(join());
}

void CasualGameSelect::LeaveCasualQueue() {
    StartRoutine(leave());
}

// The number is that of the showing that started this poll. If the dialog is hidden and shown
// again during the wait, active is true once more, but showing is 1 and showings is 2, so the old
// poll ends and just one goes on.
Routine CasualGameSelect::pollStatus(std::uint64_t showing) {
    for (;;) {
        const auto request = gameServiceRequest("getcasualqueuestatus");
        co_yield request;
        const auto status = answerOf<CasualQueueStatus>(*request);
        if (!status) co_return;
        showStatus(*status);
        // A later showing polls on its own.
        if (!active || showing != showings) co_return;
        co_yield WaitForSeconds{StatusInterval};
        if (showing != showings) co_return;
    }
}

Routine CasualGameSelect::join() {
    const auto request = gameServiceRequest("joincasualgame");
    co_yield request;
    const auto joined = answerOf<JoinedCasualQueue>(*request);
    if (!joined) co_return;
    // The join answer carries no queue flag; a success is itself the proof that the player is in.
    showInQueue(true);
    showQueueSize(joined->QueuedPlayers);
}

// Here the service reports the flag, so the screen shows what it says rather than assuming that
// the player has left.
Routine CasualGameSelect::leave() {
    const auto request = gameServiceRequest("leavecasualqueue");
    co_yield request;
    const auto status = answerOf<CasualQueueStatus>(*request);
    if (!status) co_return;
    showQueueSize(status->QueuedPlayers);
    showInQueue(status->InQueue);
}

void CasualGameSelect::showStatus(const CasualQueueStatus& status) {
    showInQueue(status.InQueue);
    showQueueSize(status.QueuedPlayers);
}

// The two buttons are opposites: join is usable outside the queue, leave is visible and usable
// inside it.
void CasualGameSelect::showInQueue(bool inQueue) {
    joinButton->SetInteractable(!inQueue);
    inQueueLabel->SetActive(inQueue);
    leaveButton->SetInteractable(inQueue);
    leaveButton->sceneObject().SetActive(inQueue);
}

void CasualGameSelect::showQueueSize(int players) {
    queueSizeLabel->text = std::to_string(players);
}

}  // namespace kvr::online
