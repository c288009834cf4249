#pragma once

#include <any>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/scenes.h"
#include "engine/drawing/pictures/sprite.h"
#include "engine/routines/task.h"
#include "engine/scene/transform.h"

namespace kvr::content {

/// What is to be loaded.
struct LoadRequest {
    /// A request for a `T`: a scene object, a component of a template, or an asset.
    template <class T>
    static LoadRequest For(std::string asset, std::any context = {}) {
        return {std::move(asset), &engine::TypeOf<engine::Ref<T>>(), std::move(context)};
    }

    std::string asset;
    /// The type of a `Ref` to what is wanted.
    const engine::TypeInfo* reference = nullptr;
    /// Handed to the source as it is.
    std::any context;
};

/// Where a new instance goes; without a parent, to the root.
struct Placement {
    engine::Ref<engine::Transform> parent;
    bool worldPositionStays = false;
};

using LoadedObject = engine::Ref<engine::Object>;

/// A source that answers at once; what it does not have is absent. `crop` names one sprite among several.
class ISyncLoadAssetSource {
public:
    virtual ~ISyncLoadAssetSource() = default;

    virtual LoadedObject LoadSync(const LoadRequest& request) = 0;
    virtual LoadedObject LoadAndInstantiateSync(const LoadRequest& request, const Placement& placement) = 0;
    virtual LoadedObject LoadSprite(const LoadRequest& request, const std::string& crop) = 0;
};

class IAsyncLoadAssetSource {
public:
    virtual ~IAsyncLoadAssetSource() = default;

    virtual engine::Task<LoadedObject> LoadAsync(LoadRequest request) = 0;
    virtual engine::Task<LoadedObject> LoadAndInstantiateAsync(LoadRequest request, Placement placement) = 0;
    virtual engine::Task<LoadedObject> LoadSpriteAsync(LoadRequest request, std::string crop) = 0;
};

/// The source of the assets that come with the app.
class ResourcesLoadSource : public engine::Asset, public ISyncLoadAssetSource, public IAsyncLoadAssetSource {
public:
    LoadedObject LoadSync(const LoadRequest& request) override;
    LoadedObject LoadAndInstantiateSync(const LoadRequest& request, const Placement& placement) override;
    /// The sprite named `crop` among those at the path, or the first; where there are none, that of the atlas there.
    LoadedObject LoadSprite(const LoadRequest& request, const std::string& crop) override;

    engine::Task<LoadedObject> LoadAsync(LoadRequest request) override;
    engine::Task<LoadedObject> LoadAndInstantiateAsync(LoadRequest request, Placement placement) override;
    engine::Task<LoadedObject> LoadSpriteAsync(LoadRequest request, std::string crop) override;
};

using SceneLoadTask = engine::Task<std::shared_ptr<engine::SceneLoad>>;

class SceneLoadSource : public engine::Asset {
public:
    virtual engine::Task<> LoadSceneSync(std::string scene, engine::LoadSceneMode mode, bool preserveInMemory) = 0;
    /// The task holds the running load, for which the caller then waits.
    virtual SceneLoadTask LoadSceneAsync(std::string scene, engine::LoadSceneMode mode, bool preserveInMemory) = 0;
};

/// The source of the scenes that come with the app. Its tasks are complete on return.
class BuildSettingsSceneLoadSource : public SceneLoadSource {
public:
    engine::Task<> LoadSceneSync(std::string scene, engine::LoadSceneMode mode, bool preserveInMemory) override;
    SceneLoadTask LoadSceneAsync(std::string scene, engine::LoadSceneMode mode, bool preserveInMemory) override;
};

}  // namespace kvr::content
