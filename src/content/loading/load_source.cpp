/*
 * Loads packaged assets and scenes through Resources and Scenes. The asynchronous asset methods
 * wrap the synchronous ones, so the lookup rules are the same in both, and an asset that is not
 * found passes through as null. The scene methods make their call at once and return a finished
 * task.
 */
#include "content/loading/load_source.h"

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"

namespace kvr::content {

using namespace engine;

namespace {

LoadedObject instantiate(const LoadedObject& original, const Placement& placement) {
    if (!original) return nullptr;
    return Instantiate(original, placement.parent, placement.worldPositionStays ? Keep::World : Keep::Local);
}

}  // namespace

LoadedObject ResourcesLoadSource::LoadSync(const LoadRequest& request) {
    return Resources::Package().Load(request.asset, *request.reference);
}

LoadedObject ResourcesLoadSource::LoadAndInstantiateSync(const LoadRequest& request, const Placement& placement) {
    return instantiate(LoadSync(request), placement);
}

LoadedObject ResourcesLoadSource::LoadSprite(const LoadRequest& request, const std::string& crop) {
    const std::vector<Ref<Sprite>> sprites = Resources::Package().LoadAll<Sprite>(request.asset);
    for (const Ref<Sprite>& sprite : sprites) {
        if (crop.empty() || sprite->Name() == crop) return sprite;
    }
    // The atlas is tried only if the path holds no sprites at all: with sprites a and b there, a
    // crop of c gives null without a look at an atlas.
    const Ref<SpriteAtlas> atlas = sprites.empty() ? Resources::Load<SpriteAtlas>(request.asset) : nullptr;
    return atlas ? atlas->GetSprite(crop) : nullptr;
}

// Awaits the next-frame operation, then loads in one synchronous step, so only the start is put
// off. The request is taken by value because it must outlive the suspension.
Task<LoadedObject> ResourcesLoadSource::LoadAsync(LoadRequest request) {
    co_await Done{Resources::NextFrameOperation()};
    co_return LoadSync(request);
}

Task<LoadedObject> ResourcesLoadSource::LoadAndInstantiateAsync(LoadRequest request, Placement placement) {
    co_return instantiate(co_await LoadAsync(request), placement);
}

// Nothing is awaited here, so unlike LoadAsync it does not wait for the next-frame operation.
Task<LoadedObject> ResourcesLoadSource::LoadSpriteAsync(LoadRequest request, std::string crop) {
    co_return LoadSprite(request, crop);
}

// The last flag, preserveInMemory, has no effect with this source.
Task<> BuildSettingsSceneLoadSource::LoadSceneSync(std::string scene, LoadSceneMode mode, bool) {
    Scenes::Load(scene, mode);
    return Task<>::FromResult();
}

SceneLoadTask BuildSettingsSceneLoadSource::LoadSceneAsync(std::string scene, LoadSceneMode mode, bool) {
    return SceneLoadTask::FromResult(Scenes::LoadAsync(scene, mode));
}

}  // namespace kvr::content
