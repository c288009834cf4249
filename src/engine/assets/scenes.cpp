/*
 * Loads scenes into the world and searches the active objects there. Both ways of loading first
 * build the scene's objects from its file and then pass them to `enter`, which clears the old
 * scenes for a single load, brings the new objects to life and raises the events. The active name,
 * the events and the count of unread loads are global state, and the searches all rest on
 * `FindObject`.
 */
#include "engine/assets/scenes.h"

#include <fmt/core.h>

#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/world.h"

namespace kvr::engine::Scenes {
namespace {

struct OpenScenes {
    std::string activeName;
    Event<const std::string&, LoadSceneMode> loaded;
    Event<const std::string&> unloaded;
    /// Loads that have yet to read their scene.
    int unread = 0;
};

OpenScenes& open() {
    return Global<OpenScenes>::Get();
}

std::string fileOf(const std::string& name) {
    return "scenes/" + name + ".json";
}

void requireScene(const std::string& name) {
    if (!Exists(name)) throw ArgumentException(fmt::format("There is no scene named \"{}\".", name));
}

// `roots` come in already built, so a file that fails to build has thrown before anything open is
// cleared.
void enter(std::string name, LoadSceneMode mode, const std::vector<Ref<SceneObject>>& roots) {
    if (mode == LoadSceneMode::Single) {
        World::Get().ClearScenes();
        // The name changes before the event: going from "menu" to "game", listeners of `Unloaded`
        // receive "menu" while `ActiveName` already gives "game".
        const std::string previous = std::exchange(open().activeName, name);
        if (!previous.empty()) open().unloaded.RaiseGuarded(Log::CurrentException, previous);
    }
    ObjectTree::BringToLife(roots);
    open().loaded.RaiseGuarded(Log::CurrentException, name, mode);
}

// Takes its parameters by value, since the routine outlives the call that made it.
Routine loadOverFrames(std::string name, LoadSceneMode mode, std::shared_ptr<SceneLoad> load) {
    {
        ++open().unread;
        // Lowers the count when the block ends, and also if the routine is destroyed while it
        // waits.
        const ScopeGuard read([] { --open().unread; });
        co_yield NextFrame;
    }
    try {
        const std::vector<Ref<SceneObject>> roots = Resources::Package().BuildScene(fileOf(name));
        // `IsDone` compares with 1, so the load counts as unfinished for as long as activation is
        // held back.
        load->progress = 0.9F;
        while (!load->allowActivation) co_yield NextFrame;
        enter(name, mode, roots);
    } catch (...) {
        load->error = std::current_exception();
        Log::CurrentException();
    }
    // Reached after a failure too, so that whoever waits is released; `error` is set by then.
    load->progress = 1;
}

SceneObject* findFrom(Transform& transform, FunctionRef<bool(SceneObject&)> matches) {
    SceneObject& object = transform.sceneObject();
    // An inactive object hides everything below it, so its children are not visited.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (matches(object)) return &object;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (SceneObject* found = findFrom(transform.Child(i), matches)) return found;
    }
    return nullptr;
}

}  // namespace

bool Exists(const std::string& name) {
    return Resources::Package().Contains(fileOf(name));
}

void Load(const std::string& name, LoadSceneMode mode) {
    requireScene(name);
    enter(name, mode, Resources::Package().BuildScene(fileOf(name)));
}

std::shared_ptr<SceneLoad> LoadAsync(const std::string& name, LoadSceneMode mode) {
    requireScene(name);
    auto load = std::make_shared<SceneLoad>();
    Scheduler::Get().Start(std::make_shared<RunningRoutine>(loadOverFrames(name, mode, load)));
    return load;
}

bool ReadsNextFrame() {
    return open().unread > 0;
}

const std::string& ActiveName() {
    return open().activeName;
}

Event<const std::string&, LoadSceneMode>& Loaded() {
    return open().loaded;
}

Event<const std::string&>& Unloaded() {
    return open().unloaded;
}

std::vector<Ref<SceneObject>> RootObjects() {
    std::vector<Ref<SceneObject>> objects;
    for (Transform* root : World::Get().Roots()) objects.push_back(root->sceneObject());
    return objects;
}

Ref<SceneObject> Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    Ref<Transform> found;
    // `found` may lie below the object that matched, so the search result serves only as a yes or
    // no. If the first "a" has no active "b", the search goes on to the next "a".
    const bool exists = FindObject([&](SceneObject& each) {
        if (each.Name() != path.substr(0, slash) || (fromRoot && each.transform().Parent())) return false;
        found = slash == std::string_view::npos ? each.transform() : each.transform().Find(path.substr(slash + 1));
        return found && found->sceneObject().ActiveInHierarchy();
    });
    return exists ? &found->sceneObject() : nullptr;
}

Ref<SceneObject> FindWithTag(std::string_view tag) {
    return FindObject([&](SceneObject& each) { return each.tag == tag; });
}

std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> found;
    FindObject([&](SceneObject& each) {
        if (each.tag == tag) found.push_back(each);
        // Never accepting an object makes the search visit every active one.
        return false;
    });
    return found;
}

SceneObject* FindObject(FunctionRef<bool(SceneObject&)> matches) {
    for (Transform* root : World::Get().Roots()) {
        if (SceneObject* found = findFrom(*root, matches)) return found;
    }
    return nullptr;
}

void Broadcast(FunctionRef<void(Component&)> call) {
    // Goes through a list gathered beforehand, so `call` may change the hierarchy. Components
    // added meanwhile are not called, and a reference that has become null is skipped.
    for (const Ref<Component>& component : FindComponents<Component>()) {
        if (component) Log::Guard([&] { call(*component); }, component.Get());
    }
}

}  // namespace kvr::engine::Scenes
