#pragma once

#include <memory>
#include <string>

#include "app/scenes/scene_change_model.h"
#include "commands/base/command.h"
#include "commands/endorsement/subscribable_endorser.h"
#include "core/endorsement/request.h"

namespace kvr::app {

class SceneChangeRequest final : public core::Request {
public:
    explicit SceneChangeRequest(std::string scene) : Scene(std::move(scene)) {}

    const std::string Scene;
};

class SceneChangeEndorser final : public commands::SubscribableEndorser<SceneChangeRequest> {};

/// The one way to another scene: it asks the endorser, frees memory around the load and reports the change. The scene
/// it leaves holds a `PoolManager`, which takes back every view it spawned; without one the change fails. While it
/// loads, every other change that is not forced is denied. A denied change ends quietly; one to a scene that is unknown
/// or faulty is logged, and leaves the app where it was.
class ChangeScene final : public commands::Command, public core::IRequestHandler<SceneChangeRequest> {
public:
    /// A change out of a match records that match as the place to come back to.
    explicit ChangeScene(std::string scene, bool forced = false);
    /// `state` may be null.
    ChangeScene(std::string scene, std::shared_ptr<IPreviousSceneState> state, bool forced);

    engine::Routine Handle(std::shared_ptr<SceneChangeRequest> request) override;

private:
    engine::Routine execute() override;
    engine::Routine leave();
    engine::Routine load(std::string name);

    std::string scene;
    std::shared_ptr<IPreviousSceneState> state;
    bool forced;
    engine::Ref<SceneChangeModel> model;
};

}  // namespace kvr::app
