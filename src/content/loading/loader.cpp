/*
 * Finds the strategy for a name and asks its loaders in turn until one has the content. OnCreate
 * fills strategyLookup from the serialized entries and sees to it that there is a default; the
 * static loads then reach that map through guaranteed(), which creates a Loader when there is
 * none. Objects, instances and sprites share walk() and differ only in the call they make on each
 * loader. Scenes bypass the loaders and go straight to the strategy's sceneLoadSource.
 */
#include "content/loading/loader.h"

#include "engine/base/global.h"
#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;

namespace {

struct CurrentLoader {
    Ref<Loader> instance;
};

Ref<LoaderStrategy> packagedStrategy() {
    const auto source = Asset::Create<ResourcesLoadSource>();
    const auto strategy = Asset::Create<LoaderStrategy>();
    // One source serves both loaders, as it implements both interfaces. The synchronous loader
    // comes first, so a load that may ask both kinds is answered there without waiting a frame,
    // and goes on to the asynchronous one only if nothing was found.
    for (const LoaderMode mode : {LoaderMode::Synchronous, LoaderMode::Asynchronous}) {
        const auto loader = Asset::Create<AssetLoader>();
        loader->mode = mode;
        loader->loadSource = source;
        strategy->orderedAssetLoaders.push_back(loader);
    }
    strategy->sceneLoadSource = Asset::Create<BuildSettingsSceneLoadSource>();
    return strategy;
}

}  // namespace

void Loader::SerializedLoaderStrategy::Describe(Type<SerializedLoaderStrategy>& type) {
    type.Field("lookupName", &SerializedLoaderStrategy::lookupName)
        .Field("isDefault", &SerializedLoaderStrategy::isDefault)
        .Field("strategy", &SerializedLoaderStrategy::strategy);
}

void Loader::Describe(Type<Loader>& type) {
    type.Base<Component>().Field("loaderStrategies", &Loader::loaderStrategies);
}

Ref<Loader> Loader::Instance() {
    return Global<CurrentLoader>::Get().instance;
}

void Loader::OnCreate() {
    if (Instance()) throw InvalidOperationException("Cannot have multiple Loader instances.");
    Global<CurrentLoader>::Get().instance = this;
    for (const SerializedLoaderStrategy& entry : loaderStrategies) add(entry);
    // This has to follow the loop: add() takes a filled default to mean an earlier isDefault
    // entry, so with the packaged strategy already in place it would refuse a valid one.
    if (strategyLookup.contains(DefaultLoadStrategyName)) return;
    Log::Info("No default load strategy set; setting the default to load from Resources.");
    strategyLookup[DefaultLoadStrategyName] = packagedStrategy();
}

// Checks an entry before it stores anything of it. An entry named remote with isDefault set is
// stored under both remote and Default, as the same strategy; a later entry with isDefault then
// throws because Default is filled.
void Loader::add(const SerializedLoaderStrategy& entry) {
    const auto refuseIf = [](bool fault, const std::string& message) {
        if (fault) throw InvalidOperationException(message);
    };
    const std::string& name = entry.lookupName;
    refuseIf(name.empty(), "Cannot have a null or empty lookup name for a loader strategy.");
    refuseIf(name == DefaultLoadStrategyName, "Cannot use the default load strategy name Default as a lookup name.");
    refuseIf(strategyLookup.contains(name), "Cannot have multiple loader strategies named " + name + ".");
    refuseIf(entry.isDefault && strategyLookup.contains(DefaultLoadStrategyName),
             "Cannot have multiple loader strategies defined as the default.");
    strategyLookup[name] = entry.strategy;
    if (entry.isDefault) strategyLookup[DefaultLoadStrategyName] = entry.strategy;
}

// A Loader made here has no serialized entries, so the default is the only strategy it can offer;
// a load that names another is logged and comes back empty.
Loader& Loader::guaranteed() {
    if (Instance()) return *Instance();
    Log::Warning("Loader was used without a Loader component instance in the scene. Creating a default one for you.");
    return *SceneObject::Create("Loader")->AddComponent<Loader>();
}

// Repoints the default, while the chosen strategy also stays under its own name. The packaged
// strategy is stored under Default alone, so once replaced it cannot be chosen by name again. An
// unknown name is logged and changes nothing.
void Loader::SetDefaultLoaderStrategy(const std::string& strategyName) {
    auto& strategies = guaranteed().strategyLookup;
    if (!strategies.contains(strategyName)) {
        return Log::Error("No loader strategy named " + strategyName + " found to set as default.");
    }
    Log::Warning("Setting default loader strategy to " + strategyName);
    strategies.insert_or_assign(DefaultLoadStrategyName, strategies.at(strategyName));
}

Ref<LoaderStrategy> Loader::strategyFor(const std::string& strategyName, const std::string& what) {
    if (const auto* strategy = guaranteed().strategyLookup.TryGet(strategyName)) return *strategy;
    Log::Error("Couldn't find a loader strategy named " + strategyName + " when trying to load " + what + ".");
    return nullptr;
}

// A coroutine, so its parameters are taken by value to stay alive across each wait. A null
// strategy, which strategyFor has already logged, gives null. An exception from one loader ends
// the walk, and the loaders after it are not asked.
Loader::ObjectTask Loader::walk(Ref<LoaderStrategy> strategy, Ask ask,
                                std::function<ObjectTask(const AssetLoader&, bool)> from) {
    if (!strategy) co_return nullptr;
    // The list is copied because the strategy's own may change while a loader is awaited, which
    // would invalidate the iteration.
    for (const Ref<AssetLoader>& loader : std::vector(strategy->orderedAssetLoaders)) {
        const bool sync = loader->mode == LoaderMode::Synchronous;
        // Passes over the kind that was not asked for: Ask::Async skips synchronous loaders and
        // Ask::Sync skips asynchronous ones. Ask::Both equals neither value, so it skips none.
        if (ask == (sync ? Ask::Async : Ask::Sync)) continue;
        if (const LoadedObject found = co_await from(*loader, sync)) co_return found;
    }
    co_return nullptr;
}

// The strategy is looked up before the walk begins, so a later change of default does not touch
// this load. The request is captured by copy, as the caller's may be gone by the time a later
// loader is asked.
Loader::ObjectTask Loader::load(const LoadRequest& request, const std::string& strategyName, Ask ask) {
    return walk(strategyFor(strategyName, request.asset), ask, [request](const AssetLoader& loader, bool sync) {
        return sync ? ObjectTask::FromResult(loader.Load(request)) : loader.LoadAsync(request);
    });
}

Loader::ObjectTask Loader::instantiate(const LoadRequest& request, const std::string& strategyName, Ask ask,
                                       const Placement& placement) {
    return walk(strategyFor(strategyName, request.asset), ask,
                [request, placement](const AssetLoader& loader, bool sync) {
                    return sync ? ObjectTask::FromResult(loader.LoadAndInstantiate(request, placement))
                                : loader.LoadAndInstantiateAsync(request, placement);
                });
}

// A source that has the asset but not the crop answers null, which counts as not found, so the
// next loader is asked.
Loader::ObjectTask Loader::loadSprite(const LoadRequest& request, const std::string& strategyName, Ask ask,
                                      const std::string& crop) {
    return walk(strategyFor(strategyName, request.asset), ask, [request, crop](const AssetLoader& loader, bool sync) {
        return sync ? ObjectTask::FromResult(loader.LoadSprite(request, crop)) : loader.LoadSpriteAsync(request, crop);
    });
}

Ref<Sprite> Loader::LoadSpriteWith(std::string asset, std::string strategyName, std::string crop, std::any context) {
    // With Ask::Sync the walk awaits nothing but finished tasks, so Result() has no pending load
    // to wait for.
    return as<Sprite>(loadSprite(LoadRequest::For<Sprite>(asset, context), strategyName, Ask::Sync, crop)).Result();
}

Ref<Sprite> Loader::LoadSprite(std::string asset, std::string crop, std::any context) {
    return LoadSpriteWith(asset, DefaultLoadStrategyName, crop, context);
}

Loader::SpriteTask Loader::LoadSpriteAsyncWith(std::string asset, std::string strategyName, std::string crop,
                                               std::any context, bool forceAsync) {
    return as<Sprite>(loadSprite(LoadRequest::For<Sprite>(asset, context), strategyName, asking(forceAsync), crop));
}

Loader::SpriteTask Loader::LoadSpriteAsync(std::string asset, std::string crop, std::any context, bool forceAsync) {
    return LoadSpriteAsyncWith(asset, DefaultLoadStrategyName, crop, context, forceAsync);
}

Task<> Loader::LoadSceneWith(std::string scene, std::string strategyName, LoadSceneMode mode, bool preserveInMemory) {
    const Ref<LoaderStrategy> strategy = strategyFor(strategyName, "scene " + scene);
    // A missing strategy also gives a finished task, so completion alone does not show that the
    // scene was loaded. A strategy used for scenes must have its sceneLoadSource set.
    return strategy ? strategy->sceneLoadSource->LoadSceneSync(scene, mode, preserveInMemory) : Task<>::FromResult();
}

Task<> Loader::LoadScene(std::string scene, LoadSceneMode mode, bool preserveInMemory) {
    return LoadSceneWith(scene, DefaultLoadStrategyName, mode, preserveInMemory);
}

SceneLoadTask Loader::LoadSceneAsyncWith(std::string scene, std::string strategyName, LoadSceneMode mode,
                                         bool preserveInMemory) {
    const Ref<LoaderStrategy> strategy = strategyFor(strategyName, "scene " + scene);
    // Without a strategy the task is finished but was given no load, so a caller has to check what
    // it holds before waiting on it.
    return strategy ? strategy->sceneLoadSource->LoadSceneAsync(scene, mode, preserveInMemory)
                    : SceneLoadTask::FromResult();
}

SceneLoadTask Loader::LoadSceneAsync(std::string scene, LoadSceneMode mode, bool preserveInMemory) {
    return LoadSceneAsyncWith(scene, DefaultLoadStrategyName, mode, preserveInMemory);
}

}  // namespace kvr::content
