/*
 * Starts the app from a scene that was opened on its own. It records itself, survives the change
 * to "Main", and waits there until `GameInit` asks for it and calls `Continue`.
 */
#include "app/startup/bootstrap.h"

#include "app/scenes/scene_names.h"
#include "app/services/edition_services.h"
#include "commands/runners/command_executor.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"

namespace kvr::app {

using namespace engine;

namespace {

struct Starter {
    Ref<Bootstrap> instance;
};

}  // namespace

void Bootstrap::Describe(Type<Bootstrap>& type) {
    type.Base<Component>().Field("Destination", &Bootstrap::Destination);
}

Ref<Bootstrap> Bootstrap::Instance() {
    return Global<Starter>::Get().instance;
}

void Bootstrap::Continue() {
    if (Destination != BootstrapDestination::Playmat) return;
    commands::CommandUtil::Execute(core::Finder::FindOrThrow<IDebugMatchStart>()->BootstrapToPlaymat(this));
}

void Bootstrap::OnCreate() {
    // A command executor already in place means that the app is running, so a second start is
    // called off.
    if (core::Finder::TryFind<commands::CommandExecutor>()) return Destroy(sceneObject());
    Global<Starter>::Get().instance = this;
    // Loading "Main" would otherwise take this object away before the start-up could call it.
    sceneObject().KeepAcrossScenes();
    Scenes::LoadAsync(SceneNames::Main);
}

}  // namespace kvr::app
