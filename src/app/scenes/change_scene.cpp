/*
 * Carries out a scene change in steps: ask the endorser, check that the scene exists, leave the
 * old scene, load the new one, free memory and report. From the moment it is allowed until the
 * load ends, the command is itself a handler of the endorser and denies the requests of others.
 * `SceneChangeModel` is the shared state: `leave` records where the app came from, and `load`
 * moves `CurrentScene` on or puts it back.
 */
#include "app/scenes/change_scene.h"

#include "app/analytics/analytics_manager.h"
#include "app/analytics/performance_metrics.h"
#include "app/scenes/scene_names.h"
#include "app/services/edition_services.h"
#include "commands/application/free_memory_command.h"
#include "commands/application/memory_watchdog.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/base/scope_guard.h"
#include "ui/dialogs/spinner.h"
#include "ui/pools/pool_manager.h"

namespace kvr::app {

using namespace engine;
namespace Finder = core::Finder;

namespace {

// `IsInMatch` is true only when `CurrentScene` has a value, so it may be dereferenced below.
std::shared_ptr<IPreviousSceneState> defaultState() {
    const auto model = Finder::TryFind<SceneChangeModel>();
    if (!model || !model->IsInMatch()) return nullptr;
    return std::make_shared<PreviousSceneState>(*model->CurrentScene, false);
}

commands::CommandPtr freeMemory() {
    return std::make_shared<commands::FreeMemoryCommand>(commands::FreeMemoryOptions::UnloadUnusedResources);
}

// Without a `PerformanceMetrics` the reading is skipped, so measuring never stops a scene change.
void record(void (PerformanceMetrics::*reading)()) {
    if (const auto metrics = Finder::TryFind<PerformanceMetrics>()) std::invoke(reading, *metrics);
}

}  // namespace

// The state is taken when the command is built, not when it runs, so it names the scene the app
// was in at that time.
ChangeScene::ChangeScene(std::string scene, bool forced) : ChangeScene(std::move(scene), defaultState(), forced) {}

ChangeScene::ChangeScene(std::string scene, std::shared_ptr<IPreviousSceneState> state, bool forced)
    : scene(std::move(scene)), state(std::move(state)), forced(forced), model(Finder::TryFind<SceneChangeModel>()) {}

Routine ChangeScene::Handle(std::shared_ptr<SceneChangeRequest> request) {
    request->Deny();
    co_return;
}

Routine ChangeScene::execute() {
    const auto endorser = Finder::FindOrThrow<SceneChangeEndorser>();
    if (!forced) {
        const auto request = std::make_shared<SceneChangeRequest>(scene);
        // An answer that is there at once is taken at once, so that no other change of this frame slips in.
        if (const RoutineHandle asking = endorser->Endorse(request); !asking->IsDone()) co_yield asking;
        if (request->Denied()) co_return;
    }
    if (!Scenes::Exists(scene)) throw ArgumentException("There is no scene \"" + scene + "\" to change to.");

    const auto start = std::make_shared<AnalyticsSceneChangeStart>(core::Guid::NewGuid(), Scenes::ActiveName(), scene);
    {
        const SceneChangeEndorser::Handler denier = this;
        // Subscribed only after its own request was answered; any earlier, the command would deny
        // itself.
        endorser->Subscribe(denier);
        // Also runs when a step throws or the routine is dropped; otherwise the handler would go
        // on denying changes and `LoadingScene` would keep a stale target. The endorser may be
        // gone by then, hence the check.
        const ScopeGuard release([endorser, denier, model = model] {
            if (endorser) endorser->Unsubscribe(denier);
            if (model) model->LoadingScene.reset();
        });
        AnalyticsManager::LogAnalyticsMessage(start);
        co_yield leave();
        co_yield load(scene);
        // Arriving in a match forgets every earlier place, including the one `leave` has just
        // added.
        if (model->IsInMatch()) model->ClearStateHistory();
    }
    co_yield freeMemory();
    if (const auto metrics = Finder::TryFind<PerformanceMetrics>()) {
        metrics->UpdateScenePostLoadMemory();
        metrics->SendSceneChangeAnalytics(model->previousScene.value_or(""), scene, start.get());
    }
}

Routine ChangeScene::leave() {
    record(&PerformanceMetrics::UpdateScenePreUnloadMemory);
    // A change made before the start-up added the model has none to keep up to date.
    if (!model) Finder::ThrowNotFound(typeid(SceneChangeModel));
    if (state) model->AddPreviousSceneState(state);
    model->LoadingScene = scene;
    // Taken once, before any load. A detour through the loading scene overwrites `CurrentScene`,
    // but this still names the scene the user came from.
    model->previousScene = model->CurrentScene;
    Finder::FindOrThrow<ui::PoolManager>()->DespawnAll();
    co_yield freeMemory();

    // A weak device cannot hold a match and the next scene at once.
    if (model->IsInMatch() && Finder::FindOrThrow<commands::MemoryWatchdog>()->isMemoryMinSpecDevice()) {
        co_yield load(SceneNames::Loading);
        co_yield freeMemory() | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    }
    record(&PerformanceMetrics::UpdateScenePostUnloadMemory);
    record(&PerformanceMetrics::UpdateNextScenePreLoadMemory);
}

Routine ChangeScene::load(std::string name) {
    const auto loading = Scenes::LoadAsync(name);
    model->LoadingScene.reset();
    // The model names the new scene while it is still loading; the old name is kept to be put back
    // if the load fails.
    const auto shown = std::exchange(model->CurrentScene, name);
    co_yield loading;
    if (!loading->error) co_return;
    model->CurrentScene = shown;
    throw InvalidOperationException("The scene \"" + name + "\" could not be loaded.");
}

}  // namespace kvr::app
