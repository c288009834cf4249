/*
 * Offers loads by name for objects, instances, sprites and scenes. Each kind has a form ending in
 * With, which takes a strategy's name, and a shorter one that passes DefaultLoadStrategyName to
 * it. The templates build a LoadRequest for T, send it through private functions that deal only in
 * LoadedObject, and cast the answer in as(). The functions are static, but the strategies they use
 * belong to the one Loader instance.
 */
#pragma once

#include "content/loading/asset_loader.h"

namespace kvr::content {

/// The front door for loading content by name. A named strategy says which sources are asked; without any, all comes
/// from the app's own assets. What no source has is absent, and is not logged.
///
/// An asynchronous load asks the synchronous loaders too, unless `forceAsync` is set.
class Loader : public engine::Component {
public:
    // Reserved: an entry with this lookupName is refused. The key is filled through isDefault, by
    // the packaged strategy or by SetDefaultLoaderStrategy.
    static constexpr const char* DefaultLoadStrategyName = "Default";

    // One strategy as set up on the component; OnCreate checks it and enters it in strategyLookup.
    struct SerializedLoaderStrategy {
        static void Describe(engine::Type<SerializedLoaderStrategy>& type);

        // Must be non-empty, unique among the entries and other than Default, or OnCreate throws.
        std::string lookupName;
        // At most one entry may set this. If none does, the default is a strategy that loads the
        // app's own assets.
        bool isDefault = false;
        engine::Ref<LoaderStrategy> strategy;
    };

    static void Describe(engine::Type<Loader>& type);

    /// Absent until one is in the scene; the first load makes one if need be.
    static engine::Ref<Loader> Instance();
    // Affects later calls only, since a load that has begun already holds its strategy.
    static void SetDefaultLoaderStrategy(const std::string& strategyName);

    template <class T>
    static engine::Ref<T> LoadWith(std::string asset, std::string strategyName, std::any context = {}) {
        return as<T>(load(LoadRequest::For<T>(asset, context), strategyName, Ask::Sync)).Result();
    }
    // The second argument is the context, not a strategy's name: a string passed there goes into
    // the std::any without a complaint from the compiler.
    template <class T>
    static engine::Ref<T> Load(std::string asset, std::any context = {}) {
        return LoadWith<T>(asset, DefaultLoadStrategyName, context);
    }
    // Here context comes before forceAsync. A bool passed in third place lands in the std::any,
    // and the load still asks both kinds of loader.
    template <class T>
    static engine::Task<engine::Ref<T>> LoadAsyncWith(std::string asset, std::string strategyName,
                                                      std::any context = {}, bool forceAsync = false) {
        return as<T>(load(LoadRequest::For<T>(asset, context), strategyName, asking(forceAsync)));
    }
    template <class T>
    static engine::Task<engine::Ref<T>> LoadAsync(std::string asset, std::any context = {}, bool forceAsync = false) {
        return LoadAsyncWith<T>(asset, DefaultLoadStrategyName, context, forceAsync);
    }

    template <class T>
    static engine::Ref<T> LoadAndInstantiateWith(std::string asset, std::string strategyName, Placement placement = {},
                                                 std::any context = {}) {
        return as<T>(instantiate(LoadRequest::For<T>(asset, context), strategyName, Ask::Sync, placement)).Result();
    }
    template <class T>
    static engine::Ref<T> LoadAndInstantiate(std::string asset, Placement placement = {}, std::any context = {}) {
        return LoadAndInstantiateWith<T>(asset, DefaultLoadStrategyName, placement, context);
    }
    // Here forceAsync comes before context, the reverse of LoadAsyncWith, so arguments cannot be
    // carried over by position.
    template <class T>
    static engine::Task<engine::Ref<T>> LoadAndInstantiateAsyncWith(std::string asset, std::string strategyName,
                                                                    Placement placement = {}, bool forceAsync = false,
                                                                    std::any context = {}) {
        return as<T>(instantiate(LoadRequest::For<T>(asset, context), strategyName, asking(forceAsync), placement));
    }
    template <class T>
    static engine::Task<engine::Ref<T>> LoadAndInstantiateAsync(std::string asset, Placement placement = {},
                                                                bool forceAsync = false, std::any context = {}) {
        return LoadAndInstantiateAsyncWith<T>(asset, DefaultLoadStrategyName, placement, forceAsync, context);
    }

    using SpriteTask = engine::Task<engine::Ref<engine::Sprite>>;
    static engine::Ref<engine::Sprite> LoadSpriteWith(std::string asset, std::string strategyName,
                                                      std::string crop = "", std::any context = {});
    // The second string is the crop, whereas in LoadSpriteWith it is the strategy's name and the
    // crop comes third.
    static engine::Ref<engine::Sprite> LoadSprite(std::string asset, std::string crop = "", std::any context = {});
    static SpriteTask LoadSpriteAsyncWith(std::string asset, std::string strategyName, std::string crop = "",
                                          std::any context = {}, bool forceAsync = false);
    static SpriteTask LoadSpriteAsync(std::string asset, std::string crop = "", std::any context = {},
                                      bool forceAsync = false);

    static engine::Task<> LoadSceneWith(std::string scene, std::string strategyName, engine::LoadSceneMode mode,
                                        bool preserveInMemory = false);
    static engine::Task<> LoadScene(std::string scene, engine::LoadSceneMode mode, bool preserveInMemory = false);
    static SceneLoadTask LoadSceneAsyncWith(std::string scene, std::string strategyName, engine::LoadSceneMode mode,
                                            bool preserveInMemory = false);
    static SceneLoadTask LoadSceneAsync(std::string scene, engine::LoadSceneMode mode, bool preserveInMemory = false);

    void OnCreate() override;

    // Read once, in OnCreate; changes after that do not reach strategyLookup.
    std::vector<SerializedLoaderStrategy> loaderStrategies;

private:
    // Which loaders a walk may ask, by their mode. Both keeps the strategy's order, so an
    // asynchronous loader listed first is awaited before a synchronous one after it is asked.
    enum class Ask { Sync, Async, Both };
    using ObjectTask = engine::Task<LoadedObject>;

    static Ask asking(bool forceAsync) { return forceAsync ? Ask::Async : Ask::Both; }
    // The cast comes after the walk has ended, so an object of another type is not passed over in
    // favour of what a later loader might have.
    template <class T>
    static engine::Task<engine::Ref<T>> as(ObjectTask task) {
        co_return (co_await task).template As<T>();
    }

    static ObjectTask load(const LoadRequest& request, const std::string& strategyName, Ask ask);
    static ObjectTask instantiate(const LoadRequest& request, const std::string& strategyName, Ask ask,
                                  const Placement& placement);
    static ObjectTask loadSprite(const LoadRequest& request, const std::string& strategyName, Ask ask,
                                 const std::string& crop);
    /// The first thing that `from` gets of the strategy's loaders, given whether each is synchronous.
    static ObjectTask walk(engine::Ref<LoaderStrategy> strategy, Ask ask,
                           std::function<ObjectTask(const AssetLoader&, bool)> from);
    // The text in what only completes the log message for an unknown name, for which the result is
    // null.
    static engine::Ref<LoaderStrategy> strategyFor(const std::string& strategyName, const std::string& what);
    // The static loads all pass through here, so a mere load can add a Loader to the scene.
    static Loader& guaranteed();
    // Called for the entries in order; the first that breaks a rule throws, and those after it are
    // not added.
    void add(const SerializedLoaderStrategy& entry);

    // Keyed by lookupName, with one more key for the default. That key may share its strategy with
    // a named one, and is present once OnCreate has completed.
    engine::OrderedMap<std::string, engine::Ref<LoaderStrategy>> strategyLookup;
};

}  // namespace kvr::content
