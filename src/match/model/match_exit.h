#pragma once

#include "commands/base/command.h"
#include "engine/base/ref.h"
#include "net/payloads/effects.h"

namespace kvr::match {

class MatchModel;

/// Leaves a match: forgets it, fades to black, passes through an empty scene to the menus and, when asked, opens the
/// post-match menu and fades back in. Otherwise the screen stays black for the caller to fade in.
class MatchExitTransitionHelper final : public commands::Command {
public:
    MatchExitTransitionHelper(engine::Ref<MatchModel> matchModel, bool returnToMenu)
        : matchModel(std::move(matchModel)), returnToMenu(returnToMenu) {}

private:
    engine::Routine execute() override;

    engine::Ref<MatchModel> matchModel;
    bool returnToMenu;
};

/// Leaves a match screen for the menus and says that the match timed out.
class PlaymatTimeout final : public commands::Command {
public:
    static constexpr const char* TimeoutKey = "dialogmessages.playmat.timeout";

private:
    engine::Routine execute() override;
};

/// Holds a match's playback for a while, in scaled time.
class Delay final : public commands::Command {
public:
    explicit Delay(const std::shared_ptr<net::AIDelayEffect>& effect);
    /// The effect's duration counts as seconds.
    explicit Delay(const std::shared_ptr<net::AnimationDelayEffect>& effect);

    float DelayMagnitude = 0;

private:
    engine::Routine execute() override;
};

}  // namespace kvr::match
