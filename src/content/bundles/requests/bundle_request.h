#pragma once

#include "content/bundles/asset_bundle_manager.h"
#include "data/providers/async_data.h"

namespace kvr::content {

BOOST_DEFINE_ENUM_CLASS(AssetRequestStates, Initialized, Loading, Loaded, Failed, Interrupted)

/// The number under which a request's last retry is reported.
inline constexpr int numberOfRerequests = 4;

/// Gets one bundle of the manifest into the download cache, with up to five more attempts. It ends as `Failed`, or
/// after a success still as `Loading`.
class BundleRequest final : public commands::Command, public data::IHasProgress {
public:
    BundleRequest(std::string bundleName, RequestPriority priority, engine::Ref<AssetBundleManager> bundleManager)
        : bundleManager(std::move(bundleManager)), bundleName(std::move(bundleName)), priority(priority) {}

    AssetRequestStates State() const { return state; }
    /// The code of a download that failed for good; otherwise empty.
    const std::string& Error() const { return errorCode; }
    float Progress() const { return request && errorCode.empty() ? request->GetProgress() : 1; }
    float GetPercent() const override { return Progress(); }
    std::string URL() const;

    bool SafeToDispose() const { return !request || request->Loaded(); }
    /// Releases the bundle and ends the command, as its own last step does. During a download this is refused.
    void Dispose();

private:
    engine::Routine execute() override;
    engine::Routine reattempt();
    bool hasBundle() const { return request && request->AssetBundle() && !request->Error; }
    void giveUp();
    void fail(const std::string& reason);

    engine::Ref<AssetBundleManager> bundleManager;
    std::string bundleName;
    RequestPriority priority;
    std::string errorCode;
    AssetRequestStates state = AssetRequestStates::Initialized;
    AssetBundleRequestPtr request;
};

}  // namespace kvr::content
