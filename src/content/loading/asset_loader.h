#pragma once

#include "content/loading/load_source.h"

namespace kvr::content {

enum class LoaderMode { Synchronous = 1, Asynchronous = 2 };
BOOST_DESCRIBE_ENUM(LoaderMode, Synchronous, Asynchronous)

/// Turns an asset's name into the one under which a source knows it.
class AssetNameFormatter : public engine::Asset {
public:
    virtual std::string Format(const std::string& asset, const engine::TypeInfo& assetType) const = 0;
};

/// One source, asked in one mode. An operation of the other mode, or a source that does not offer it, throws
/// `InvalidOperationException`.
class AssetLoader : public engine::Asset {
public:
    static void Describe(engine::Type<AssetLoader>& type);

    LoadedObject Load(LoadRequest request) const;
    LoadedObject LoadAndInstantiate(LoadRequest request, const Placement& placement) const;
    LoadedObject LoadSprite(LoadRequest request, const std::string& crop) const;

    engine::Task<LoadedObject> LoadAsync(LoadRequest request) const;
    engine::Task<LoadedObject> LoadAndInstantiateAsync(LoadRequest request, Placement placement) const;
    engine::Task<LoadedObject> LoadSpriteAsync(LoadRequest request, std::string crop) const;

    LoaderMode mode = LoaderMode::Synchronous;
    engine::Ref<engine::Asset> loadSource;
    engine::Ref<AssetNameFormatter> assetNameFormatter;

private:
    template <class Source>
    Source& source(LoaderMode needed) const;
    LoadRequest formatted(LoadRequest request) const;
};

/// The loaders that are asked for an asset, in order, and the source of scenes.
class LoaderStrategy : public engine::Asset {
public:
    static void Describe(engine::Type<LoaderStrategy>& type);

    std::vector<engine::Ref<AssetLoader>> orderedAssetLoaders;
    engine::Ref<SceneLoadSource> sceneLoadSource;
};

}  // namespace kvr::content
