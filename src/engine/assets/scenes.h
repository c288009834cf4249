#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/sequence.h"
#include "engine/scene/component.h"

namespace kvr::engine {

enum class LoadSceneMode { Single, Additive };

/// A scene on its way in. It is read in the next frame, and then enters as soon as it is allowed to.
class SceneLoad final : public AsyncOperation {
public:
    bool IsDone() const override { return progress == 1; }
    /// It stops at 0.9 while activation is held back.
    float Progress() const override { return progress; }

    bool allowActivation = true;
    /// Set when the scene could not be built. That has been logged, and the open scenes are as they were.
    std::exception_ptr error;
    float progress = 0;
};

/// The open scenes: loading them from "scenes/<name>.json", and finding things in them.
namespace Scenes {

bool Exists(const std::string& name);
/// A single load replaces all open scenes but for the kept objects. A scene that is unknown or faulty throws, and
/// leaves the open ones as they are.
void Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
/// Throws at once for an unknown scene.
std::shared_ptr<SceneLoad> LoadAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
/// Whether a load reads its scene in the next frame.
bool ReadsNextFrame();
/// The scene of the last single load; empty before the first.
const std::string& ActiveName();

/// Raised once the new scene's components are created and enabled, before they start.
Event<const std::string&, LoadSceneMode>& Loaded();
/// Raised when a single load has destroyed the active scene, before the next one enters.
Event<const std::string&>& Unloaded();

/// Active or not, in the order of their arrival.
std::vector<Ref<SceneObject>> RootObjects();

// These see active objects only, depth first.

/// "a/b" begins at any object named a, "/a/b" at a root.
Ref<SceneObject> Find(std::string_view path);
Ref<SceneObject> FindWithTag(std::string_view tag);
std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);
/// `matches` must not change the hierarchy.
SceneObject* FindObject(FunctionRef<bool(SceneObject&)> matches);

template <class T>
Ref<T> FindComponent() {
    const SceneObject* holder = FindObject([](SceneObject& each) { return each.GetComponent<T>(); });
    return holder ? holder->GetComponent<T>() : nullptr;
}

template <class T>
std::vector<Ref<T>> FindComponents() {
    std::vector<Ref<T>> found;
    FindObject([&](SceneObject& each) {
        std::ranges::move(each.GetComponents<T>(), std::back_inserter(found));
        return false;
    });
    return found;
}

/// Calls every component of every active object; an exception from one is logged and the others go on.
void Broadcast(FunctionRef<void(Component&)> call);

}  // namespace Scenes
}  // namespace kvr::engine
