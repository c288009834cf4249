#pragma once

#include "content/bundles/requests/bundle_request.h"

namespace kvr::content {

template <class T>
class IAssetRequest {
public:
    virtual ~IAssetRequest() = default;

    virtual AssetRequestStates State() const = 0;
    virtual engine::Ref<T> Asset() const = 0;
};

/// Loads one asset from the bundle that holds it, with up to four retries. The default asset stands in for one that the
/// manifest lacks, and from the third load on. This is the untyped half of `AssetRequestOf`.
class AssetRequest : public commands::Command, public data::IHasProgress {
public:
    struct Options {
        RequestPriority priority = RequestPriority::Normal;
        std::string defaultAsset;
        /// Takes the asset out of its bundle in a later frame than the download's last.
        bool asyncGet = false;
    };

    /// Ends a request that is loading, without a retry.
    void Cancel();
    float GetPercent() const override { return Progress; }
    /// Refuses an asset of another type, which makes the request `Failed`.
    bool AssignAsset(const engine::Ref<engine::Object>& candidate);

    /// These count a user of the asset in the `AssetRefCounter`.
    void Ref() const;
    void DeRef() const;
    void Unload() const;

    std::string AssetName;
    /// Of the bundle, and whether that was in the cache.
    std::uint32_t Version = 0;
    bool IsVersionCached = false;
    std::string Error;
    float Progress = 0;

protected:
    /// `reference` is the type of a `Ref` to what is wanted.
    AssetRequest(std::string assetName, engine::Ref<AssetBundleManager> bundleManager, Options options,
                 const engine::TypeInfo& reference);

    virtual bool accepts(const engine::Ref<engine::Object>& candidate) const = 0;

    AssetRequestStates state = AssetRequestStates::Initialized;
    engine::Ref<engine::Object> asset;

private:
    engine::Routine execute() override;
    /// False when the manifest has neither the asset nor the default.
    bool chooseListedName();
    engine::Routine load(RequestPriority priority);
    void prepareRetry(int retry);
    void reportFailedDownload(const AssetBundleRequest& request);
    void take(const engine::Ref<engine::Object>& found, const AssetBundleRequest& request);

    engine::Ref<AssetBundleManager> bundleManager;
    Options options;
    const engine::TypeInfo* reference;
};

template <class T>
class AssetRequestOf final : public AssetRequest, public IAssetRequest<T> {
public:
    AssetRequestOf(std::string assetName, engine::Ref<AssetBundleManager> bundleManager, Options options)
        : AssetRequest(std::move(assetName), std::move(bundleManager), std::move(options),
                       engine::TypeOf<engine::Ref<T>>()) {}

    AssetRequestStates State() const override { return state; }
    engine::Ref<T> Asset() const override { return asset.template As<T>(); }

private:
    bool accepts(const engine::Ref<engine::Object>& candidate) const override { return candidate.As<T>() != nullptr; }
};

}  // namespace kvr::content
