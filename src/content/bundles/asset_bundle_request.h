#pragma once

#include "commands/base/command.h"
#include "commands/failures/interruption.h"
#include "content/bundles/bundle_download.h"
#include "core/resources/ref_counted.h"
#include "engine/routines/task.h"

namespace kvr::content {

/// The download of one bundle, shared by all who want something of it. Its reference count says whether anyone still
/// does; its memory is held by `std::shared_ptr`.
class AssetBundleRequest final : public core::RefCounted, public std::enable_shared_from_this<AssetBundleRequest> {
public:
    AssetBundleRequest(std::string url, std::uint32_t version, std::uint32_t crc, CleanupHandler cleanupHandler,
                       std::string rerequestURL = "");

    const std::string& Url() const { return url; }
    /// Sets the address, and `id` to its last part.
    void CreateURI(std::string address);
    /// Goes over to the replacement address, if there is one.
    void Clear();
    /// Asked once, and again after `Reset`.
    bool IsVersionCached();

    bool Loading() const { return loading; }
    /// The download has ended, with a bundle or without.
    bool Loaded() const { return loaded; }
    float GetProgress() const;
    /// Starts the download, which becomes `currentWWW`.
    std::shared_ptr<BundleDownload> GetWWW();
    /// Back to before the download, which is aborted.
    void Reset();

    const std::shared_ptr<engine::ContentBundle>& AssetBundle() const { return assetBundle; }
    /// Counts as the end of the download.
    void SetAssetBundle(std::shared_ptr<engine::ContentBundle> bundle);
    /// Drops the bundle; the assets that were taken from it stay.
    void Unload() { assetBundle.reset(); }

    /// The asset of a name, less its first folder: as `reference` asks, or else as whatever it is.
    engine::Ref<engine::Object> Get(std::string_view assetName, const engine::TypeInfo& reference) const;
    engine::Task<engine::Ref<engine::Object>> GetAsync(std::string assetName, const engine::TypeInfo* reference) const;
    void logAssetNames() const;
    std::string ToString() const override;

    const std::uint32_t Version;
    /// Of the last download.
    std::optional<std::string> Error;
    std::shared_ptr<BundleDownload> currentWWW;

private:
    std::string url;
    std::string rerequestURL;
    std::uint32_t crc;
    std::shared_ptr<engine::ContentBundle> assetBundle;
    std::optional<bool> isVersionCached;
    bool loading = false;
    bool loaded = false;
};

using AssetBundleRequestPtr = std::shared_ptr<AssetBundleRequest>;

/// Performs a request's download. It does not fail: an error ends up in the request.
class DownloadAssetBundleCommand final : public commands::Command, public commands::IInterruptable {
public:
    DownloadAssetBundleCommand(bool useVerboseLogging, AssetBundleRequestPtr request)
        : request(std::move(request)), useVerboseLogging(useVerboseLogging) {}

    void Interrupt() override;
    bool Interrupted() const override { return isInterupt; }

private:
    engine::Routine execute() override;
    void logStart() const;
    void logEnd() const;

    AssetBundleRequestPtr request;
    bool useVerboseLogging;
    bool isInterupt = false;
};

/// Holds one reference to a request, until it is disposed or destroyed, on any thread.
class BundleReference final {
public:
    /// Takes over a reference that has been counted already.
    explicit BundleReference(AssetBundleRequestPtr request);
    BundleReference(BundleReference&&) = default;
    ~BundleReference();

    /// These throw `ObjectDisposedException` once it is disposed.
    bool Loaded() const { return held().Loaded(); }
    std::optional<std::string> Error() const { return held().Error; }
    void Dispose();

private:
    AssetBundleRequest& held() const;

    AssetBundleRequestPtr request;
};

}  // namespace kvr::content
