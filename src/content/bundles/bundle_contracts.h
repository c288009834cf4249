#pragma once

#include "content/bundles/asset_bundle_request.h"
#include "content/bundles/manifest.h"

namespace kvr::content {

/// Bundles that are in the cache go to the fast lane, where they do not wait for downloads.
BOOST_DEFINE_ENUM_CLASS(RequestPriority, Low, Normal, High, FastLane)

/// What the app tells a bundle manager, and hears from it.
class IAssetBundleConfig {
public:
    virtual ~IAssetBundleConfig() = default;

    virtual std::string AssetURL() const = 0;
    virtual std::string VersionURL() const = 0;
    virtual bool UseVersionedAssetNames() const = 0;
    /// For the fast lane, and as many again for the other priorities.
    virtual int MaxConcurrentRequests() const = 0;

    /// Called before anything is read.
    virtual void InitConfig() = 0;
    virtual void HandleError(const std::string& request, const std::string& reason) = 0;
    /// The outcome of retries.
    virtual void HandleReattempt(const std::string& request, int number, const std::string& status) = 0;
};

/// Makes the requests of a bundle manager, and keeps one for each address.
class IAssetManagerRequester {
public:
    using CleanupHandler = core::RefCounted::CleanupHandler;

    virtual ~IAssetManagerRequester() = default;

    /// Each answer counts as one reference, which the caller releases. It may be absent.
    virtual AssetBundleRequestPtr RequestAsset(const std::string& assetName, CleanupHandler cleanupHandler) = 0;
    virtual AssetBundleRequestPtr RequestManifestBundle(const std::shared_ptr<IAssetBundle>& descriptor,
                                                        CleanupHandler cleanupHandler) = 0;
    /// The next request for that address is a new one.
    virtual void RemoveRequest(const std::string& url) = 0;
    virtual bool DoesAssetExistInManifest(const std::string& assetName) const = 0;
    virtual std::string PlatformFolder() const = 0;

    /// When the manifest is dropped, and when the manager is destroyed.
    virtual void Reset() = 0;
    virtual void Cleanup() = 0;
};

/// What the manifest says of a bundle, by its name.
class IAssetBundleManager {
public:
    virtual ~IAssetBundleManager() = default;

    virtual std::vector<std::string> GetLocales(const std::string& name) const = 0;
    virtual std::vector<std::string> AssetsInBundle(const std::string& name) const = 0;
    virtual bool DoesBundleExitsInManifest(const std::string& name) const = 0;
};

}  // namespace kvr::content
