#include "rules/timers/turn_timers.h"

#include <algorithm>

#include "core/logging/debug.h"
#include "core/routines/command_util.h"
#include "core/text/format.h"
#include "engine/base/scope_guard.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "rules/base/wait_markers.h"
#include "rules/reactions/action_decorators.h"

namespace kvr::rules {
namespace {

ActionPtr displayTimer(const std::optional<core::AccountID>& account, int wait,
                       const std::optional<core::TimerID>& timer, const MatchPtr& match) {
    auto display = std::make_shared<net::DisplayTimer>();
    display->AccountID = account;
    display->WaitTime = wait;
    display->TimerID = timer;
    return ActionDecorators::Send(std::move(display), match, true, false);
}

ActionPtr hideTimer(const std::optional<core::TimerID>& timer, const std::optional<core::AccountID>& account,
                    const MatchPtr& match) {
    auto hide = std::make_shared<net::HideTimer>();
    hide->TimerID = timer;
    hide->AccountID = account;
    return ActionDecorators::Send(std::move(hide), match, true, false);
}

/// Answers for a player whose time ran out, or resigns them after too many timeouts in a row. An account that no
/// player of the match has fails the expiry, so that nobody after it is answered for and no countdown is hidden.
void timedOut(Match& match, const core::AccountID& account, const std::shared_ptr<net::SelectionMessage>& selection) {
    const std::shared_ptr<PlayerEntity> player = match.GetPlayerEntity(account);
    if (!player)
        throw engine::InvalidOperationException("[Timers] No player of the match has the account " +
                                                account.ToString());
    if (++player->ConsecutiveAITimeouts < IdleTimeouts) {
        core::CommandUtil::Execute(player->SelectFrom(selection, match.shared_from_this()));
    } else {
        match.HandleIdleResignFromGame(account);
    }
}

/// Steps a sequence and runs each action that it yields to its end before the next step, giving it the context
/// unless it has one; the command runner alone would only step the sequence.
engine::Routine runningWhatItYields(engine::SequencePtr sequence, ContextPtr context) {
    std::vector<engine::SequencePtr> running{std::move(sequence)};
    while (!running.empty()) {
        if (!running.back()->MoveNext()) {
            running.pop_back();
            continue;
        }
        const auto* yielded = running.back()->Current().TryAs<engine::SequencePtr>();
        if (!yielded) {
            co_yield engine::NextFrame;
            continue;
        }
        if (auto* action = dynamic_cast<Action*>(yielded->get())) action->InheritContext(context);
        running.push_back(*yielded);
    }
}

float secondsOf(int wait, float buffer) {
    return static_cast<float>(wait) + buffer;
}

/// The message that a timer message's name stands for.
template <class Message>
std::shared_ptr<Message> as(const net::Payload& message, const std::string& name) {
    auto typed = message.As<Message>();
    if (!typed)
        throw engine::InvalidCastException("The " + name + " message is of the class " +
                                           (message ? message.Get().type->name : std::string("none")));
    return typed;
}

/// A wait that ends before it starts fails, and the failure is dropped with the rest of the expiry's: the countdown
/// stays shown and nobody is answered for.
bool canWait(float seconds, const std::optional<core::TimerID>& timer) {
    if (seconds >= 0) return true;
    core::Debug::LogWarning(core::Format("[Timers] The timer {0} has a negative wait and never runs out", timer));
    return false;
}

}  // namespace

SetTimerAction::SetTimerAction(core::TimerID timerID, std::shared_ptr<net::SelectionMessage> message, int wait,
                               std::optional<core::AccountID> accountID, const MatchPtr& match)
    : Action(match), Message(std::move(message)), Wait(wait), AccountID(accountID), TimerID(timerID) {}

Steps SetTimerAction::execute() {
    ActionPtr display = displayTimer(AccountID, Wait, TimerID, Match());
    co_yield display;
    waitForTime();
    ActionPtr wait = MakeAction<WaitForTimeAction>(TimerID, secondsOf(Wait, buffer), Match());
    co_yield wait;
}

void SetTimerAction::waitForTime() {
    if (!canWait(secondsOf(Wait, buffer), TimerID)) return;
    std::weak_ptr<SetTimerAction> self = std::static_pointer_cast<SetTimerAction>(shared_from_this());
    cancellationTokenSource = engine::PostAfterCancellable(secondsOf(Wait, buffer), [self] {
        if (const auto timer = self.lock()) timer->expire();
    });
}

void SetTimerAction::expire() {
    const MatchPtr owner = Match();
    if (!owner) return cancellationTokenSource.reset();
    // An answer written from another thread reads and clears the same timer as it routes, and a timer message
    // changes it under the timer thread's lock; the match thread's lock is taken first, as an answer takes it.
    const auto routing = owner->GetThread(Match::MAIN_THREAD).Lock();
    const auto timing = owner->GetThread(Match::TIMER_THREAD).Lock();
    // The wait is over however the expiry ends; let go under the lock, as a clear on another thread reads it.
    const engine::ScopeGuard released([this] { cancellationTokenSource.reset(); });
    try {
        if (canceled || owner->MatchDisposed || owner->TimerID != TimerID) return;
        owner->TimerID.reset();
        if (!AccountID)
            throw engine::InvalidOperationException(
                core::Format("[Timers] The timer {0} names no player to answer for", TimerID));
        timedOut(*owner, *AccountID, Message);
    } catch (...) {
        core::Debug::LogException(std::current_exception());
    }
}

Steps ClearTimerAction::execute() {
    if (SetTimer && SetTimer->TimerID == TimerID) {
        SetTimer->canceled = true;
        if (SetTimer->cancellationTokenSource) SetTimer->cancellationTokenSource->Cancel();
        const auto player = AccountID ? OwnMatch().GetPlayerEntity(*AccountID) : nullptr;
        if (player) player->ConsecutiveAITimeouts = 0;
    }
    ActionPtr hide = hideTimer(TimerID, AccountID, Match());
    co_yield hide;
}

SetSimultaneousTimerAction::SetSimultaneousTimerAction(std::shared_ptr<net::SetSimultaneousTimer> message,
                                                       const MatchPtr& match)
    : Action(match), timerMessage(std::move(message)) {
    if (!timerMessage) throw engine::ArgumentNullException("message");
    TimerID = timerMessage->TimerID;
}

bool SetSimultaneousTimerAction::cleared(const core::AccountID& account) const {
    return std::ranges::find(canceled, account) != canceled.end();
}

Steps SetSimultaneousTimerAction::execute() {
    const auto entries = timerMessage->SelectionMessageMap;
    for (const auto& [account, selection] : entries) {
        ActionPtr display = displayTimer(account, timerMessage->Wait, TimerID, Match());
        co_yield display;
    }
    waitForTime();
    ActionPtr wait = MakeAction<WaitForTimeAction>(TimerID, secondsOf(timerMessage->Wait, buffer), Match());
    co_yield wait;
}

void SetSimultaneousTimerAction::waitForTime() {
    waitRefused = !canWait(secondsOf(timerMessage->Wait, buffer), TimerID);
    cancelled = false;
    if (waitRefused) return;
    std::weak_ptr<SetSimultaneousTimerAction> self =
        std::static_pointer_cast<SetSimultaneousTimerAction>(shared_from_this());
    cancellationTokenSource = engine::PostAfterCancellable(secondsOf(timerMessage->Wait, buffer), [self] {
        if (const auto timer = self.lock()) timer->expire();
    });
}

void SetSimultaneousTimerAction::expire() {
    const MatchPtr owner = Match();
    if (!owner) return cancellationTokenSource.reset();
    const auto routing = owner->GetThread(Match::MAIN_THREAD).Lock();
    const auto timing = owner->GetThread(Match::TIMER_THREAD).Lock();
    // The wait is over however the expiry ends; let go under the lock, as a clear on another thread reads it.
    const engine::ScopeGuard released([this] { cancellationTokenSource.reset(); });
    try {
        const auto& entries = timerMessage->SelectionMessageMap;
        const bool waiting = std::ranges::any_of(entries, [&](const auto& entry) { return !cleared(entry.first); });
        if (!waiting || owner->MatchDisposed || owner->TimerID != TimerID) return;
        owner->TimerID.reset();
        for (const auto& [account, selection] : entries) {
            if (!cleared(account)) timedOut(*owner, account, selection);
        }
        // On the command runner rather than a match thread, so that the countdowns go even when an idle
        // resignation above has ended the match.
        core::CommandUtil::Execute(runningWhatItYields(ClearTimers(), std::make_shared<Context>(owner->Playmat)));
    } catch (...) {
        core::Debug::LogException(std::current_exception());
    }
}

Steps SetSimultaneousTimerAction::ClearTimerForAccount(core::AccountID accountID) {
    canceled.push_back(accountID);
    const auto entries = timerMessage->SelectionMessageMap;
    if (std::ranges::any_of(entries, [&](const auto& entry) { return !cleared(entry.first); })) co_return;
    if (waitRefused) {
        waitRefused = false;
    } else {
        // Stops only once called off: an expiry that has fired but not yet taken the locks still finds every
        // account answered and does nothing, so the countdowns are hidden here.
        if (!cancellationTokenSource || cancelled) co_return;
        cancelled = true;
        cancellationTokenSource->Cancel();
    }
    for (const auto& [account, selection] : entries) {
        ActionPtr hide = hideTimer(TimerID, account, Match());
        co_yield hide;
    }
}

Steps SetSimultaneousTimerAction::ClearTimers() {
    const auto entries = timerMessage->SelectionMessageMap;
    for (const auto& [account, selection] : entries) {
        ActionPtr hide = hideTimer(TimerID, account, Match());
        co_yield hide;
    }
}

ClearSimultaneousTimerAction::ClearSimultaneousTimerAction(const std::shared_ptr<net::ClearSimultaneousTimer>& message,
                                                           std::shared_ptr<SetSimultaneousTimerAction> setTimer,
                                                           const MatchPtr& match)
    : Action(match), SetSimultaneousTimer(std::move(setTimer)) {
    if (message) {
        TimerID = message->TimerID;
        AccountID = message->AccountID;
    }
}

Steps ClearSimultaneousTimerAction::execute() {
    if (!SetSimultaneousTimer || SetSimultaneousTimer->TimerID != TimerID || !AccountID) co_return;
    const ActionPtr clearing =
        ActionDecorators::AsAction(SetSimultaneousTimer->ClearTimerForAccount(*AccountID), Match());
    // Stepped here rather than by the thread, so it takes this action's context itself.
    clearing->InheritContext(context);
    Steps steps = clearing->execute();
    while (steps.MoveNext()) co_yield steps.Current();
}

std::shared_ptr<TimerMessageRouter> TimerMessageRouter::Install(Match& match) {
    MainMessageRouter* main = match.GetMessageRouter();
    if (!main) throw engine::InvalidOperationException("Timers are installed once the match has run");
    auto router = std::make_shared<TimerMessageRouter>(match.shared_from_this());
    for (const char* name : {SET_TIMER_MSG_NAME, CLEAR_TIMER_MSG_NAME, SET_SIMULTANEOUS_TIMER_MSG_NAME,
                             CLEAR_SIMULTANEOUS_TIMER_MSG_NAME}) {
        main->InstallSubrouter(name, router);
    }
    return router;
}

bool TimerMessageRouter::handle(const net::Payload& response, const std::optional<std::string>& messageName,
                                const std::optional<core::AccountID>& /*accountID*/) {
    const MatchPtr owner = this->owner();
    MatchThread& timerThread = owner->GetThread(Match::TIMER_THREAD);
    // The current timers, and the match's, are read and set under this lock alone, wherever the message came from.
    const auto timing = timerThread.Lock();
    if (!messageName) return false;
    const ActionPtr action = timerAction(response, *messageName, *owner);
    if (!action) return false;
    action->InheritContext(std::make_shared<Context>(owner->Playmat));
    timerThread.PushAction(action);
    timerThread.Run();
    return true;
}

ActionPtr TimerMessageRouter::timerAction(const net::Payload& response, const std::string& name, Match& owner) {
    const MatchPtr match = owner.shared_from_this();
    // A timer needs its id: an answer stops only the timer of the match's id, so a countdown without one would run
    // out on players who answered in time, counting them idle and answering for them again.
    const auto needsTimerID = [&](const std::optional<core::TimerID>& timer) {
        if (!timer) throw engine::ArgumentException("A " + name + " without a timer id could not be stopped");
    };
    if (name == SET_TIMER_MSG_NAME) {
        const auto set = as<net::SetTimer>(response, name);
        needsTimerID(set->TimerID);
        owner.TimerID = set->TimerID;
        owner.TimerType = SET_TIMER_MSG_NAME;
        currentTimer =
            MakeAction<SetTimerAction>(*set->TimerID, set->SelectionMessage, set->Wait, set->AccountID, match);
        return currentTimer;
    }
    if (name == SET_SIMULTANEOUS_TIMER_MSG_NAME) {
        const auto set = as<net::SetSimultaneousTimer>(response, name);
        needsTimerID(set->TimerID);
        owner.TimerID = set->TimerID;
        owner.TimerType = SET_SIMULTANEOUS_TIMER_MSG_NAME;
        currentSimTimer = MakeAction<SetSimultaneousTimerAction>(set, match);
        return currentSimTimer;
    }
    if (name == CLEAR_TIMER_MSG_NAME) {
        const auto clear = as<net::ClearTimer>(response, name);
        std::optional<core::AccountID> account;
        if (currentTimer) account = currentTimer->AccountID;
        return MakeAction<ClearTimerAction>(clear->TimerID, account, currentTimer, match);
    }
    if (name == CLEAR_SIMULTANEOUS_TIMER_MSG_NAME) {
        // A message of another class clears nothing: its action finds no timer of its id.
        return MakeAction<ClearSimultaneousTimerAction>(response.As<net::ClearSimultaneousTimer>(), currentSimTimer,
                                                        match);
    }
    return nullptr;
}

}  // namespace kvr::rules
