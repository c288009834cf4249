/*
 * Keeps a stack of places to return to and restores the newest by running its routine, which for
 * `PreviousSceneState` is a new `ChangeScene`.
 */
#include "app/scenes/scene_change_model.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "commands/runners/command_util.h"

namespace kvr::app {

using engine::Routine;

namespace {

// Takes the state by value, so it stays alive after leaving the stack.
Routine restore(std::shared_ptr<IPreviousSceneState> state) {
    co_yield state->RestoreState();
}

}  // namespace

Routine PreviousSceneState::RestoreState() {
    // The null state keeps the way back from being recorded as a new place.
    co_yield commands::CommandUtil::Execute(std::make_shared<ChangeScene>(previousScene, nullptr, false));
}

bool SceneChangeModel::IsInMatch() const {
    // A substring test, so "Playmat_Solo_Phone" counts as a match too.
    return CurrentScene && CurrentScene->find(SceneNames::Playmat) != std::string::npos;
}

void SceneChangeModel::AddPreviousSceneState(std::shared_ptr<IPreviousSceneState> state) {
    if (!state) throw engine::ArgumentNullException("state");
    // Clears before the push, so the new state itself remains.
    if (state->ResetStack()) ClearStateHistory();
    previousStates.push_back(std::move(state));
}

void SceneChangeModel::RestorePreviousState() {
    if (previousStates.empty()) return;
    auto state = std::move(previousStates.back());
    previousStates.pop_back();
    StartRoutine(restore(std::move(state)));
}

}  // namespace kvr::app
