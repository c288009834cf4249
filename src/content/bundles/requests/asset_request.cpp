/*
 * Runs an asset request as a coroutine: `execute` waits for the manager, settles on a name that
 * the manifest lists, then drives `load` until an asset is there, the request is cancelled or the
 * retries run out. `state` and `asset` carry the outcome between the two, since `load` passes what
 * it found through `take` to `AssignAsset` and the retry loop looks only at these fields. `Cancel`
 * works by changing `state`, which both loops look at between frames.
 */
#include "content/bundles/requests/asset_request.h"

#include "content/bundles/error_codes.h"
#include "content/bundles/requests/asset_ref_counter.h"
#include "core/resources/resource_util.h"
#include "core/text/format.h"

namespace kvr::content {

using namespace engine;
using enum AssetRequestStates;

AssetRequest::AssetRequest(std::string assetName, engine::Ref<AssetBundleManager> bundleManager, Options options,
                           const TypeInfo& reference)
    : AssetName(std::move(assetName)),
      bundleManager(std::move(bundleManager)),
      options(std::move(options)),
      reference(&reference) {}

void AssetRequest::Cancel() {
    // Outside `Loading` nothing changes, so a late cancel cannot turn a `Loaded` request into an
    // interrupted one.
    if (state == Loading) state = Interrupted;
}

void AssetRequest::Ref() const {
    AssetRefCounter::AddReference(asset);
}

void AssetRequest::DeRef() const {
    AssetRefCounter::RemoveReference(asset);
}

void AssetRequest::Unload() const {
    core::ResourceUtil::UnloadAsset(asset);
}

bool AssetRequest::AssignAsset(const engine::Ref<Object>& candidate) {
    // A refused candidate also clears an asset held from before, so that `asset` and `state`
    // agree.
    asset = accepts(candidate) ? candidate : nullptr;
    state = asset ? Loaded : Failed;
    if (!asset) {
        bundleManager->LogVerbose(core::Format("Asset {0} is not of type {1}.", AssetName, reference->element().name),
                                  LogType::Warning);
    }
    return state == Loaded;
}

Routine AssetRequest::execute() {
    while (!bundleManager->Initialized()) co_yield NextFrame;
    state = chooseListedName() ? Loading : Failed;
    if (state == Failed) co_return;
    for (int retry = 0;; ++retry) {
        // Only the first load runs at the caller's priority.
        const SequencePtr attempt = load(retry == 0 ? options.priority : RequestPriority::High);
        while (advance(attempt)) co_yield attempt->Current();
        if (asset && retry > 0) bundleManager->HandleReattempt(AssetName, retry, "Successful");
        if (asset || state == Interrupted) co_return;
        // `retry` runs from 0 to 4, which makes five loads; the last one leaves here, before
        // `state` is put back to `Loading`.
        if (retry == numberOfRerequests) break;
        // An asset of the wrong type made the request `Failed`, but it goes on loading, and can still be cancelled.
        state = Loading;
        // By the next frame the manager has forgotten a failed download, so that a retry gets a new one.
        co_yield NextFrame;
        if (state == Interrupted) co_return;
        prepareRetry(retry + 1);
    }
    bundleManager->EncounteredError = true;
    bundleManager->HandleReattempt(AssetName, numberOfRerequests, "Max-Failed");
    // A failed download leaves `state` at `Loading`, so the failure has to be set here.
    state = Failed;
}

bool AssetRequest::chooseListedName() {
    const auto listed = [&](const std::string& name) {
        return !name.empty() && bundleManager->DoesAssetExistInManifest(name);
    };
    if (listed(AssetName)) return true;
    if (!listed(options.defaultAsset)) return false;
    bundleManager->LogVerbose("Using Default asset for image: " + AssetName, LogType::Warning);
    // The public name changes too: messages and lookups from here on use the default's name.
    AssetName = options.defaultAsset;
    return true;
}

void AssetRequest::prepareRetry(int retry) {
    // Retries 0 and 1 used the requested name, so the third load is the first to ask for the
    // default, and later ones keep it.
    if (retry == 2 && !options.defaultAsset.empty()) AssetName = options.defaultAsset;
    bundleManager->LogVerbose(core::Format("Reattempting asset request for {0}, try {1}", AssetName, retry));
}

Routine AssetRequest::load(RequestPriority priority) {
    const AssetBundleRequestPtr request = bundleManager->requestAsset(AssetName);
    if (!request) co_return bundleManager->LogVerbose("Request is null for " + AssetName, LogType::Error);
    const BundleReference held(request);
    Version = request->Version;
    IsVersionCached = request->IsVersionCached();
    bundleManager->Load(request, priority);
    while (!request->Loaded() && state != Interrupted) {
        Progress = request->GetProgress();
        co_yield NextFrame;
    }
    // Tested before the bundle, so that a cancelled download is not reported as a failed one.
    if (state == Interrupted) co_return;
    if (!request->AssetBundle()) co_return reportFailedDownload(*request);
    if (!options.asyncGet) co_return take(request->Get(AssetName, *reference), *request);
    const auto loading = request->GetAsync(AssetName, reference);
    co_yield loading;
    take(loading.Result(), *request);
}

void AssetRequest::reportFailedDownload(const AssetBundleRequest& request) {
    bundleManager->HandleError(AssetName, "Asset: " + request.Error.value_or("Bundle is null"));
    // Without a message from the bundle request, the text of an earlier attempt stays.
    Error = request.Error.value_or(Error);
}

void AssetRequest::take(const engine::Ref<Object>& found, const AssetBundleRequest& request) {
    // `asset` stays null here, which is what makes `execute` try again.
    if (!found) {
        Error = std::to_string(AssetBundleErrorCodes::BUNDLE_ASSET_MISSING_ERROR);
        Log::Warning("Could not find the asset " + AssetName + " in bundle " + request.Url() + ".");
    } else if (AssignAsset(found)) {
        Progress = 1;
    } else {
        core::ResourceUtil::UnloadAsset(found);
    }
}

}  // namespace kvr::content
