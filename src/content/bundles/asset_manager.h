#pragma once

#include "content/bundles/requests/asset_request.h"

namespace kvr::content {

/// The scene's front door to downloadable content. It needs its bundle manager from the start: without one its creation
/// fails, and every call throws.
class AssetManager final : public engine::Component {
public:
    static void Describe(engine::Type<AssetManager>& type);
    /// Throws when the scene has none.
    static engine::Ref<AssetManager> Find();

    void InitConfig(std::shared_ptr<IAssetBundleConfig> config) { manager().InitConfig(std::move(config)); }
    bool Initialized() const { return manager().Initialized(); }
    bool UseVerboseLogging() const { return manager().UseVerboseLogging; }

    /// Both answer a request that is running already.
    std::shared_ptr<BundleRequest> Get(std::string bundleName, RequestPriority priority);
    /// Absent when neither the asset nor a default is named.
    template <class M>
    std::shared_ptr<AssetRequestOf<M>> Get(std::string assetName, AssetRequest::Options options = {}) {
        if (!announce(assetName, options.defaultAsset)) return nullptr;
        auto request = std::make_shared<AssetRequestOf<M>>(std::move(assetName), manager(), std::move(options));
        StartRoutine(request);
        return request;
    }

    void OnCreate() override;

    engine::Ref<AssetBundleManager> bundleManager;
    /// "?" and the time of this start: appended to an address, it keeps web caches from answering.
    std::string antiCacheMechanism;

private:
    AssetBundleManager& manager() const;
    /// False when there is nothing to ask for.
    bool announce(const std::string& assetName, const std::string& defaultAsset) const;
};

/// "?" and the time at which it is first asked for, then the same for the rest of the process: for an address fetched
/// where the scene has no asset manager to give its own.
const std::string& ProcessAntiCacheSuffix();

}  // namespace kvr::content
