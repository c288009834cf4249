#include "rules/base/message_router.h"

#include "core/logging/debug.h"
#include "net/json/json.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"

namespace kvr::rules {
namespace {

/// The counter as the codec reads an int: any whole number within its range, and a number in a text. What cannot be
/// an int throws, as a counter that cannot be read answers nothing and no caller would learn why.
int counterIn(const engine::Value& value) {
    if (const auto* counter = value.TryAs<std::int32_t>()) return *counter;
    return net::JSON::ReadAs<int>(value);
}

std::string jsonOf(const net::Payload& message) {
    try {
        const engine::Instance held = message.Get();
        return net::JSON::ToJSON(*held.type, held.object, false);
    } catch (...) {
        return "(not writable)";
    }
}

}  // namespace

void MessageRouter::InstallSubrouter(const std::string& messageName, MessageRouterPtr subrouter) {
    if (!subrouter) throw engine::ArgumentNullException("subrouter");
    const std::scoped_lock lock(subroutersLock);
    subrouters.Add(messageName, std::move(subrouter));
}

MessageRouter* MessageRouter::Subrouter(const std::string& messageName) const {
    // A sub-router is never removed, so the tree keeps it alive after the lock is let go.
    return subrouterFor(messageName).get();
}

MessageRouterPtr MessageRouter::subrouterFor(const std::optional<std::string>& messageName) const {
    if (!messageName) return nullptr;
    const std::scoped_lock lock(subroutersLock);
    const MessageRouterPtr* found = subrouters.TryGet(*messageName);
    return found ? *found : nullptr;
}

bool MessageRouter::Handle(const net::Payload& response, const std::optional<std::string>& messageName,
                           const std::optional<core::AccountID>& accountID) {
    // The sub-router stays alive while it handles, even when the message changes the tree.
    if (const MessageRouterPtr subrouter = subrouterFor(messageName)) {
        return subrouter->Handle(response, messageName, accountID);
    }
    return handle(response, messageName, accountID);
}

bool MessageRouter::RoutesApart(const std::optional<std::string>& messageName) const {
    if (const MessageRouterPtr subrouter = subrouterFor(messageName)) return subrouter->RoutesApart(messageName);
    return keepsOwnThread();
}

MatchPtr MessageRouter::owner() const {
    MatchPtr owner = match.lock();
    if (!owner) throw engine::ObjectDisposedException("The match of this router is gone");
    return owner;
}

MainMessageRouter::MainMessageRouter(const MatchPtr& match)
    : MessageRouter(match), mainThread(match->GetThread(Match::MAIN_THREAD)) {}

bool MainMessageRouter::HasPendingResponse(int counter) const {
    return mainThread.HasPendingResponse(counter);
}

std::shared_ptr<PlayerEntity> MainMessageRouter::GetPlayerEntityForCounter(int counter) const {
    return mainThread.GetPlayerEntityForCounter(counter);
}

net::Payload MainMessageRouter::GetLastResponse() {
    return mainThread.GetLastResponse();
}

net::Payload MainMessageRouter::GetSelectionResponse(int counter) {
    return mainThread.GetResponse(counter);
}

std::optional<int> MainMessageRouter::CounterOf(const net::Payload& response, const std::optional<core::GameID>& game) {
    if (const auto counted = response.As<net::ISelectionCounter>()) return counted->GetCounter();
    const auto value = response.As<engine::Value>();
    if (!value || !value->Is<engine::Value::Map>()) return std::nullopt;
    if (!(*value)["counter"].IsNull()) return counterIn((*value)["counter"]);
    // The answers that have no class of their own come as envelopes, whose value names the match that made the offer;
    // any other envelope, such as a simple request to the server, answers nothing.
    // A match started without a game id makes offers that name none, and their answers say so with a null id; a
    // request that names no game at all is still no answer.
    const auto* inner = (*value)["value"].TryAs<engine::Value::Map>();
    const engine::Value* named = inner ? inner->TryGet("gameID") : nullptr;
    if (!named) return std::nullopt;
    const bool sameGame =
        game ? named->TryAs<std::string>() && *named->TryAs<std::string>() == game->ToString() : named->IsNull();
    if (!sameGame) return std::nullopt;
    const engine::Value* counter = inner->TryGet("counter");
    if (!counter || counter->IsNull()) return std::nullopt;
    return counterIn(*counter);
}

bool MainMessageRouter::handle(const net::Payload& response, const std::optional<std::string>& /*messageName*/,
                               const std::optional<core::AccountID>& accountID) {
    if (!mainThread.HasPendingResponses()) return false;
    const MatchPtr match = owner();
    const std::optional<int> counter = CounterOf(response, match->GameID);
    if (!counter) return false;
    if (!mainThread.ConsumeCounter(*counter, response)) {
        core::Debug::LogError(
            "[MainMessageRouter] Trying to process message but could not find a matching response. Message: " +
            jsonOf(response));
        return false;
    }
    stopTimer(accountID, *counter);
    if (accountID) match->ActiveSimultaneousAccounts.erase(*accountID);
    mainThread.Run();
    return true;
}

void MainMessageRouter::stopTimer(const std::optional<core::AccountID>& accountID, int counter) {
    const MatchPtr match = owner();
    // The timer router sets the match's timer under the timer thread's lock, which a timer message from another
    // thread takes without this thread's.
    const auto timing = match->GetThread(Match::TIMER_THREAD).Lock();
    if (!match->TimerID) return;
    if (match->TimerType == "SetTimer") {
        if (MessageRouter* clear = Subrouter("ClearTimer")) {
            auto message = std::make_shared<net::ClearTimer>();
            message->gameID = match->GameID;
            message->TimerID = std::exchange(match->TimerID, std::nullopt);
            clear->Handle(net::Payload(message), "ClearTimer", accountID);
        }
    } else if (match->TimerType == "SetSimultaneousTimer") {
        if (MessageRouter* clear = Subrouter("ClearSimultaneousTimer")) {
            // The others of a simultaneous choice may still be answering, so the timer stays the match's.
            auto message = std::make_shared<net::ClearSimultaneousTimer>();
            message->gameID = match->GameID;
            message->TimerID = match->TimerID;
            message->AccountID = accountID;
            // On a shared device every seat answers without an account; the seat that was asked is the one whose
            // countdown ends, or the answered seats would be answered for and counted idle when the time runs out.
            if (!accountID) {
                if (const auto asked = mainThread.GetPlayerEntityForCounter(counter))
                    message->AccountID = asked->AccountID;
            }
            clear->Handle(net::Payload(message), "ClearSimultaneousTimer", accountID);
        }
    }
}

bool ResignMatchRouter::handle(const net::Payload& /*response*/, const std::optional<std::string>& messageName,
                               const std::optional<core::AccountID>& /*accountID*/) {
    if (messageName != "ResignPBMGame") return false;
    owner()->Resign();
    return true;
}

}  // namespace kvr::rules
