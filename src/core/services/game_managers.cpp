/*
 * Keeps the app-wide managers in one registry, keyed by concrete class, and answers lookups by
 * type from it. `OnCreate` makes the component the global instance and fills the registry from its
 * own scene object, so it must run before `Get`, which throws until then. A lookup tries the exact
 * class first, then searches the entries for one that fits.
 */
#include "core/services/game_managers.h"

#include "core/services/finder.h"
#include "engine/base/log.h"

namespace kvr::core {

using namespace engine;

namespace {

Ref<GameManagers>& instance() {
    return Global<Ref<GameManagers>>::Get();
}

// `IGameManager` is polymorphic, so `typeid` on the reference answers the class of the object
// itself.
const std::type_info& classOf(const IGameManager& manager) {
    return typeid(manager);
}

}  // namespace

void GameManagers::Describe(Type<GameManagers>& type) {
    type.Base<Component>();
}

GameManagers& GameManagers::Get() {
    if (!instance()) {
        throw Exception(
            "GameManager not found. This should be created in main and persist through all scenes. Also, make sure to "
            "not use in components during Awake in first scene!");
    }
    return *instance();
}

void GameManagers::RegisterManager(const Ref<IGameManager>& manager) {
    registry.Add(classOf(*manager), manager);
}

void GameManagers::OnCreate() {
    instance() = this;
    std::string& tag = sceneObject().tag;
    if (tag == "GameManager" || tag == SceneObject::DefaultTag) tag = Finder::TAG;

    for (const Ref<IGameManager>& manager : sceneObject().GetComponents<IGameManager>()) {
        // The first manager of a class keeps its place; a different one of the same class is
        // logged and left out.
        if (registry.try_emplace(classOf(*manager), manager).first->second != manager) {
            Log::Error("Duplicate GameManager for type: " + TypeOf(classOf(*manager)).fullName, this);
        }
    }
}

void GameManagers::throwNotFound(const std::type_info& type) {
    throw Exception("Could not find GameManager of type " + TypeOf(type).name);
}

Ref<IGameManager> GameManagers::find(std::type_index type, FunctionRef<bool(IGameManager*)> matches) {
    if (shuttingDown) return nullptr;
    if (const auto* exact = registry.TryGet(type)) return *exact;
    for (const auto& entry : registry) {
        if (Ref<IGameManager> manager = entry.second; matches(manager.Get())) {
            // Files the match under the requested type too, so the next lookup finds it directly.
            // The loop must end here, as the registry it walks has just changed.
            registry.Add(type, manager);
            return manager;
        }
    }
    return nullptr;
}

}  // namespace kvr::core
