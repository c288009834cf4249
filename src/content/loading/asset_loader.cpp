/*
 * Passes each load on to the one source that the asset holds, once the loader's mode and the
 * source's interfaces are found to allow it. An operation first gets its source from source(),
 * which throws rather than return nothing, and then hands it the request as rewritten by
 * formatted(). The source's answer goes back unchanged, even when it is absent.
 */
#include "content/loading/asset_loader.h"

#include <fmt/core.h>

#include <boost/describe/enum_to_string.hpp>

namespace kvr::content {

using namespace engine;
using enum LoaderMode;

void AssetLoader::Describe(Type<AssetLoader>& type) {
    type.Base<Asset>()
        .Field("mode", &AssetLoader::mode)
        .Field("loadSource", &AssetLoader::loadSource)
        .Field("assetNameFormatter", &AssetLoader::assetNameFormatter);
}

// The mode is checked first: a Synchronous loader asked for LoadAsync throws even if its source
// offers both interfaces. A source of the wrong kind gets as far as the cast and throws after it.
template <class Source>
Source& AssetLoader::source(LoaderMode needed) const {
    if (mode != needed) {
        throw InvalidOperationException(fmt::format("Asset loader is in the incorrect mode ({}) for the operation.",
                                                    boost::describe::enum_to_string(mode, "?")));
    }
    if (!loadSource) throw InvalidOperationException("Trying to perform a load operation with no loader assigned.");
    if (const Ref<Source> offered = loadSource.As<Source>()) return *offered;
    throw InvalidOperationException(
        fmt::format("Asset loader source ({}) is invalid for the operation.", loadSource->GetType().name));
}

// Works on its own copy, so a caller who tries several loaders with one request gives each the
// unformatted name. With a formatter set, the request needs its reference, from which the element
// type is taken.
LoadRequest AssetLoader::formatted(LoadRequest request) const {
    if (assetNameFormatter) request.asset = assetNameFormatter->Format(request.asset, request.reference->element());
    return request;
}

LoadedObject AssetLoader::Load(LoadRequest request) const {
    return source<ISyncLoadAssetSource>(Synchronous).LoadSync(formatted(std::move(request)));
}

LoadedObject AssetLoader::LoadAndInstantiate(LoadRequest request, const Placement& placement) const {
    return source<ISyncLoadAssetSource>(Synchronous).LoadAndInstantiateSync(formatted(std::move(request)), placement);
}

LoadedObject AssetLoader::LoadSprite(LoadRequest request, const std::string& crop) const {
    return source<ISyncLoadAssetSource>(Synchronous).LoadSprite(formatted(std::move(request)), crop);
}

// Not a coroutine: a wrong mode or source throws at the call itself, not when the task is awaited.
Task<LoadedObject> AssetLoader::LoadAsync(LoadRequest request) const {
    return source<IAsyncLoadAssetSource>(Asynchronous).LoadAsync(formatted(std::move(request)));
}

Task<LoadedObject> AssetLoader::LoadAndInstantiateAsync(LoadRequest request, Placement placement) const {
    return source<IAsyncLoadAssetSource>(Asynchronous)
        .LoadAndInstantiateAsync(formatted(std::move(request)), placement);
}

Task<LoadedObject> AssetLoader::LoadSpriteAsync(LoadRequest request, std::string crop) const {
    return source<IAsyncLoadAssetSource>(Asynchronous).LoadSpriteAsync(formatted(std::move(request)), std::move(crop));
}

void LoaderStrategy::Describe(Type<LoaderStrategy>& type) {
    type.Base<Asset>()
        .Field("orderedAssetLoaders", &LoaderStrategy::orderedAssetLoaders)
        .Field("sceneLoadSource", &LoaderStrategy::sceneLoadSource);
}

}  // namespace kvr::content
