/*
 * Starts bundle and asset requests as routines of a scene component and hands back the running
 * request. Calls that need the bundle manager go through one accessor, which throws when the scene
 * has not supplied it.
 */
#include "content/bundles/asset_manager.h"

#include "core/services/finder.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "engine/time/time.h"

namespace kvr::content {

using namespace engine;

void AssetManager::Describe(Type<AssetManager>& type) {
    type.Base<Component>().Field("bundleManager", &AssetManager::bundleManager);
}

Ref<AssetManager> AssetManager::Find() {
    return core::Finder::FindOrThrow<AssetManager>();
}

void AssetManager::OnCreate() {
    Files::CreateFolder(Application::TemporaryCachePath());
    // The result is dropped on purpose: the call is here for its exception, so that a scene
    // without a bundle manager fails at creation and not at the first request.
    manager();
    antiCacheMechanism = "?" + std::to_string(Time::UtcMilliseconds());
}

std::shared_ptr<BundleRequest> AssetManager::Get(std::string bundleName, RequestPriority priority) {
    auto request = std::make_shared<BundleRequest>(std::move(bundleName), priority, manager());
    StartRoutine(request);
    return request;
}

AssetBundleManager& AssetManager::manager() const {
    if (!bundleManager) throw Exception("Asset bundle manager required.");
    return *bundleManager;
}

bool AssetManager::announce(const std::string& assetName, const std::string& defaultAsset) const {
    // One name is enough: an empty asset name with a default still counts as named.
    const bool named = !assetName.empty() || !defaultAsset.empty();
    manager().LogVerbose(named ? "Asset for " + assetName + " starting" : "Asset for has gone out of scope.",
                         LogType::Warning);
    return named;
}

namespace {

struct StartedAt {
    // Evaluated once, when the object is built, so later callers read the same text.
    std::string suffix = "?" + std::to_string(Time::UtcMilliseconds());
};

}  // namespace

const std::string& ProcessAntiCacheSuffix() {
    return Global<StartedAt>::Get().suffix;
}

}  // namespace kvr::content
