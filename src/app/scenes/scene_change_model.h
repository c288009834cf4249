#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/providers/data_provider.h"
#include "engine/routines/routine.h"

namespace kvr::app {

/// A place to come back to.
class IPreviousSceneState {
public:
    virtual ~IPreviousSceneState() = default;

    /// Whether the places recorded before this one are forgotten.
    virtual bool ResetStack() const = 0;
    virtual engine::Routine RestoreState() = 0;
};

/// Comes back by an ordinary scene change.
class PreviousSceneState final : public IPreviousSceneState {
public:
    PreviousSceneState(std::string previousScene, bool resetStack)
        : previousScene(std::move(previousScene)), resetStack(resetStack) {}

    bool ResetStack() const override { return resetStack; }
    engine::Routine RestoreState() override;

private:
    std::string previousScene;
    bool resetStack;
};

/// Which scene the app is in, where it is going and where it has been. `ChangeScene` keeps it up to date.
class SceneChangeModel final : public data::DataProvider {
public:
    bool IsInMatch() const;

    int PreviousStateCount() const { return static_cast<int>(previousStates.size()); }
    void AddPreviousSceneState(std::shared_ptr<IPreviousSceneState> state);
    void ClearStateHistory() { previousStates.clear(); }
    /// Takes the newest state off the stack and restores it; with none, nothing happens.
    void RestorePreviousState();

    /// The scene that the last change left.
    std::optional<std::string> previousScene;
    /// The target, while a change prepares.
    std::optional<std::string> LoadingScene;
    /// The scene being loaded or shown; none before the first change.
    std::optional<std::string> CurrentScene;

private:
    std::vector<std::shared_ptr<IPreviousSceneState>> previousStates;
};

}  // namespace kvr::app
