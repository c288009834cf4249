#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/routines/main_thread.h"
#include "rules/base/action.h"
#include "rules/base/message_router.h"

namespace kvr::net {
struct SelectionMessage;
struct SetSimultaneousTimer;
struct ClearSimultaneousTimer;
}  // namespace kvr::net

namespace kvr::rules {

/// After this many timeouts in a row a player is resigned for idleness instead of answered for.
inline constexpr int IdleTimeouts = 4;

/// Shows one player's countdown and answers for them when it runs out. The wait resumes on the main thread, holds
/// this action and its match weakly, and is dropped at once when the timer is cleared.
class SetTimerAction : public Action {
public:
    SetTimerAction(core::TimerID timerID, std::shared_ptr<net::SelectionMessage> message, int wait,
                   std::optional<core::AccountID> accountID, const MatchPtr& match);

    Steps execute() override;

    /// Without one, the timeout is counted all the same and nobody is answered for.
    std::shared_ptr<net::SelectionMessage> Message;
    int Wait;
    /// Without one, the countdown is shown for nobody, and when it runs out the match's timer is cleared and the
    /// expiry fails, answering for nobody.
    std::optional<core::AccountID> AccountID;
    core::TimerID TimerID;
    engine::DelayPtr cancellationTokenSource;
    float buffer = 0;
    bool canceled = false;

private:
    void waitForTime();
    void expire();
};

/// The countdowns of several players who choose at once, each answered for when the time runs out.
class SetSimultaneousTimerAction : public Action {
public:
    SetSimultaneousTimerAction(std::shared_ptr<net::SetSimultaneousTimer> message, const MatchPtr& match);

    Steps execute() override;
    /// Clears one player's part; once all have answered, the wait ends and every countdown is hidden.
    Steps ClearTimerForAccount(core::AccountID accountID);
    /// Yields, for each player in the map's order, the action that hides their countdown.
    Steps ClearTimers();

    std::shared_ptr<net::SetSimultaneousTimer> timerMessage;
    /// The message's, absent when it has none.
    std::optional<core::TimerID> TimerID;
    engine::DelayPtr cancellationTokenSource;
    float buffer = 0;
    std::vector<core::AccountID> canceled;

private:
    bool cleared(const core::AccountID& account) const;
    void waitForTime();
    void expire();

    /// A wait that could not start runs out never; the countdowns still go once all have answered.
    bool waitRefused = false;
    /// Set once the last answer has called the wait off; the handle itself cannot tell that from a run.
    bool cancelled = false;
};

/// Stops the single timer, when it is the current one, and hides its countdown in any case.
class ClearTimerAction : public Action {
public:
    ClearTimerAction(std::optional<core::TimerID> timerID, std::optional<core::AccountID> accountID,
                     std::shared_ptr<SetTimerAction> setTimer, const MatchPtr& match)
        : Action(match), AccountID(accountID), TimerID(timerID), SetTimer(std::move(setTimer)) {}

    Steps execute() override;

    std::optional<core::AccountID> AccountID;
    std::optional<core::TimerID> TimerID;
    std::shared_ptr<SetTimerAction> SetTimer;
};

/// Clears the answering player's part of the current simultaneous timer.
class ClearSimultaneousTimerAction : public Action {
public:
    ClearSimultaneousTimerAction(const std::shared_ptr<net::ClearSimultaneousTimer>& message,
                                 std::shared_ptr<SetSimultaneousTimerAction> setTimer, const MatchPtr& match);

    Steps execute() override;

    std::optional<core::TimerID> TimerID;
    std::shared_ptr<SetSimultaneousTimerAction> SetSimultaneousTimer;
    std::optional<core::AccountID> AccountID;
};

/// Turns the four timer messages into timer actions on the match's "timer" thread. One router serves all four names,
/// and routes under the timer thread's lock, so that a timer message never waits for the match thread.
class TimerMessageRouter : public MessageRouter {
public:
    static constexpr const char* SET_TIMER_MSG_NAME = "SetTimer";
    static constexpr const char* CLEAR_TIMER_MSG_NAME = "ClearTimer";
    static constexpr const char* SET_SIMULTANEOUS_TIMER_MSG_NAME = "SetSimultaneousTimer";
    static constexpr const char* CLEAR_SIMULTANEOUS_TIMER_MSG_NAME = "ClearSimultaneousTimer";

    using MessageRouter::MessageRouter;

    /// Under each of the four names of the match's main router, which must exist.
    static std::shared_ptr<TimerMessageRouter> Install(Match& match);

protected:
    bool handle(const net::Payload& response, const std::optional<std::string>& messageName,
                const std::optional<core::AccountID>& accountID) override;
    bool keepsOwnThread() const override { return true; }

private:
    ActionPtr timerAction(const net::Payload& response, const std::string& name, Match& owner);

    std::shared_ptr<SetTimerAction> currentTimer;
    std::shared_ptr<SetSimultaneousTimerAction> currentSimTimer;
};

}  // namespace kvr::rules
