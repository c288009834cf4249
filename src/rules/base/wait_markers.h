#pragma once

#include "core/ids/id_kinds.h"
#include "rules/base/action.h"

namespace kvr::rules {

class PlayerEntity;

/// These do nothing themselves: the match thread tells them by their class, and never runs them.

/// Pauses the thread on one choice; every other choice that it waited for is forgotten.
class WaitForResponseAction : public Action {
public:
    WaitForResponseAction(std::shared_ptr<rules::PlayerEntity> playerEntity, int counter, const MatchPtr& match)
        : Action(match, Marker::WaitForOne), PlayerEntity(std::move(playerEntity)), Counter(counter) {}

    Steps execute() override;
    std::string ToString() const override;

    std::shared_ptr<rules::PlayerEntity> PlayerEntity;
    int Counter;
};

/// Records one more choice and goes on at once.
class ParallelResponseAction : public Action {
public:
    ParallelResponseAction(std::shared_ptr<rules::PlayerEntity> playerEntity, int counter, const MatchPtr& match)
        : Action(match, Marker::AddParallel), PlayerEntity(std::move(playerEntity)), Counter(counter) {}

    Steps execute() override;
    std::string ToString() const override;

    std::shared_ptr<rules::PlayerEntity> PlayerEntity;
    int Counter;
};

/// Pauses the thread until a parallel answer runs it again.
class WaitForParallelResponse : public Action {
public:
    explicit WaitForParallelResponse(const MatchPtr& match) : Action(match, Marker::Pause) {}

    Steps execute() override;
    std::string ToString() const override { return "[WaitForParallelResponse]"; }
};

/// Pauses the thread until something runs it again; nothing in the rules does.
class WaitForTimeAction : public Action {
public:
    WaitForTimeAction(std::optional<core::TimerID> timerID, float seconds, const MatchPtr& match)
        : Action(match, Marker::Pause), Seconds(seconds), TimerID(timerID) {}

    Steps execute() override;

    float Seconds;
    std::optional<core::TimerID> TimerID;
};

}  // namespace kvr::rules
