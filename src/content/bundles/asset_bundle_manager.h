#pragma once

#include <array>
#include <deque>

#include "commands/base/command.h"
#include "content/bundles/bundle_contracts.h"
#include "core/errors/error_info.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"

namespace kvr::content {

/// Downloads the bundles of a manifest by priority, a few at a time, starts a stalled download over, and unloads a
/// bundle when nobody wants it any more. A subclass fetches the manifest, hands it to `cacheManifest`, keeps the
/// descriptors, and supplies the requester.
class AssetBundleManager : public engine::Component, public IAssetBundleManager {
public:
    /// Seconds without a byte after which a download starts over.
    static constexpr float maxRequestTime = 30;
    /// One for each priority.
    using Queues = std::array<std::deque<AssetBundleRequestPtr>, 4>;

    static void Describe(engine::Type<AssetBundleManager>& type);

    /// Starts the subclass and the downloads.
    void InitConfig(std::shared_ptr<IAssetBundleConfig> config);
    /// A manifest is registered.
    bool Initialized() const { return initialized; }
    /// Drops the manifest, until the next `cacheManifest`.
    void ResetCurrentLocaleDescriptor();
    void ChangeResolution(std::string resolution);
    void ClearPreload() { PreloadBundles.reset(); }

    // The configuration, which `InitConfig` must have given.
    IAssetBundleConfig& Configuration() const;
    std::string AssetURL() const { return Configuration().AssetURL(); }
    std::string VersionURL() const { return Configuration().VersionURL(); }
    bool UseVersionedAssetNames() const { return Configuration().UseVersionedAssetNames(); }
    int MaxConcurrentRequests() const { return Configuration().MaxConcurrentRequests(); }
    void HandleError(const std::string& request, const std::string& reason) const;
    void HandleReattempt(const std::string& request, int number, const std::string& status) const;

    // The manifest.
    virtual int BundleCount() const = 0;
    virtual std::shared_ptr<IAssetBundle> GetDescriptorForBundle(const std::string& name) const = 0;
    virtual std::string GetFullBundleName(const std::string& namePart) const = 0;
    bool DoesAssetExistInManifest(const std::string& name) { return requester().DoesAssetExistInManifest(name); }
    std::string PlatformFolder() { return requester().PlatformFolder(); }

    /// Both answer a reference that the caller releases, or none.
    AssetBundleRequestPtr requestAsset(const std::string& assetName);
    AssetBundleRequestPtr requestManifestBundle(const std::string& bundleName);
    /// Queues the request, unless it waits at that priority already.
    void Load(const AssetBundleRequestPtr& request, RequestPriority priority);
    /// Loads the bundle that holds an asset, and keeps it loaded.
    std::optional<BundleReference> GetBundleRef(const std::string& assetName);
    /// For a request that nobody wants any more: unloads and forgets it, once its download is over.
    void CleanupAssetBundle(const AssetBundleRequestPtr& request);

    /// Whether the bundle is in the cache.
    static bool IsReRequest(const AssetBundleRequestPtr& request) { return request && request->IsVersionCached(); }
    static bool IsReRequest(const std::string& address, std::uint32_t version);
    bool IsReRequest(const std::string& assetName);

    const Queues& PendingRequests() const { return pendingRequests; }
    int PendingRequestCount() const;
    const std::vector<AssetBundleRequestPtr>& ActiveRequests() const { return activeRequests; }

    /// `LoadFull` for each bundle; `downloadComplete` follows when no request is left.
    void LoadAllBundles();
    void LoadBundleList(const std::vector<std::string>& names);
    void LoadForceLoadBundleList() { LoadBundleList(forceLoadBundles); }
    /// What it takes to load a bundle in full is the subclass's to say; here it is nothing.
    virtual engine::Routine LoadFull(std::string name, RequestPriority priority);
    float GetDownloadAllProgress() const;

    /// Logs only with `UseVerboseLogging`.
    void LogVerbose(std::string text, engine::LogType type = engine::LogType::Log) const;

    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    bool UseVerboseLogging = false;
    /// A bundle or an asset has failed for good.
    bool EncounteredError = false;
    /// "1280x720".
    std::string Resolution;
    std::optional<std::vector<std::string>> PreloadBundles;
    int ManifestVersion = 0;
    bool IsNewManifest = false;
    engine::Event<> downloadComplete;
    engine::Event<> changeResolution;

protected:
    virtual IAssetManagerRequester& requester() = 0;
    /// The command that performs a request's download.
    virtual commands::CommandPtr downloadCommand(const AssetBundleRequestPtr& request);
    virtual void init() = 0;
    /// `setBundle` is called between these two: for English, and again for the current locale where a bundle has it.
    virtual void BeginCache() = 0;
    virtual void EndCache() = 0;
    virtual void setBundle(const BundleDescriptorPtr& descriptor) = 0;
    virtual void clear() = 0;
    virtual std::vector<std::string> getAllBundleNames() const = 0;

    void cacheManifest(const AssetBundleManifestV3& manifest, bool isNewManifest);
    void setupDescriptor(const BundleDescriptorPtr& descriptor, Locale locale);

private:
    /// Runs the downloads of a band of priorities, one after another.
    engine::Routine monitor(RequestPriority lowest, RequestPriority highest);
    AssetBundleRequestPtr takeNext(RequestPriority lowest, RequestPriority highest);
    engine::SequencePtr download(const AssetBundleRequestPtr& request);
    void onDownloadEnded(const AssetBundleRequestPtr& request);
    void onDownloadInterrupted(const AssetBundleRequestPtr& request);
    void onDownloadFailed(const AssetBundleRequestPtr& request, const core::ErrorInfo& failure);
    core::RefCounted::CleanupHandler cleanupHandler();
    void setupDescriptors(const AssetBundleManifestV3& manifest, Locale locale);
    int unfinishedCount() const { return PendingRequestCount() + static_cast<int>(activeRequests.size()); }

    std::shared_ptr<IAssetBundleConfig> configuration;
    Queues pendingRequests;
    std::vector<AssetBundleRequestPtr> activeRequests;
    std::vector<AssetBundleRequestPtr> delayedDisposalQueue;
    std::vector<std::string> forceLoadBundles;
    int totalDownloads = 0;
    bool downloadingAll = false;
    bool initialized = false;
};

}  // namespace kvr::content
