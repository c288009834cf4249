/*
 * Loads one bundle through the manager: `execute` checks the manifest, waits for the download, and
 * after a failure hands over to `reattempt`, which replaces `request` until one has a bundle. The
 * steps share `request`: `hasBundle` judges the outcome by it, `giveUp` reads the error from it,
 * and `Dispose` releases it at the end.
 */
#include "content/bundles/requests/bundle_request.h"

#include "content/bundles/error_codes.h"
#include "core/text/format.h"

namespace kvr::content {

using namespace engine;

std::string BundleRequest::URL() const {
    return request ? request->Url() : "Cannot get URL from asset request because it is null";
}

Routine BundleRequest::execute() {
    state = AssetRequestStates::Loading;
    while (!bundleManager->Initialized()) co_yield NextFrame;
    if (!bundleManager->DoesBundleExitsInManifest(bundleName)) {
        bundleManager->LogVerbose("BundleName does not exist in manifest: " + bundleName, LogType::Warning);
        co_return fail("Bundle: bundleName does not exist in manifest");
    }
    request = bundleManager->requestManifestBundle(bundleName);
    if (!request) {
        bundleManager->LogVerbose("Bundle Request is null: " + bundleName, LogType::Warning);
        co_return fail("Bundle: Request is null");
    }
    bundleManager->Load(request, priority);
    while (!request->Loaded()) co_yield NextFrame;
    if (!hasBundle()) {
        request->Error.reset();
        for (const SequencePtr attempts = reattempt(); advance(attempts);) co_yield attempts->Current();
    }
    if (!hasBundle()) giveUp();
    Dispose();
}

Routine BundleRequest::reattempt() {
    // `attempt` runs from 0 to 4, so up to five loads follow the first one.
    for (int attempt = 0; attempt <= numberOfRerequests; ++attempt) {
        co_yield NextFrame;
        bundleManager->LogVerbose("Reattempting asset request.");
        // Every request taken is given back once: a failed one here, before its successor is asked
        // for, and the last one in `Dispose`.
        request->DecrementAndCleanup();
        request = bundleManager->requestManifestBundle(bundleName);
        // `execute` then finds no bundle, and `giveUp` reports the null request.
        if (!request) co_return;
        bundleManager->LogVerbose(
            core::Format("Req status: loaded = {0}, loading = {1}", request->Loaded(), request->Loading()));
        bundleManager->Load(request, RequestPriority::High);
        while (!request->Loaded()) co_yield NextFrame;
        if (!request->AssetBundle()) continue;
        Log::Info("Able to recover");
        // `hasBundle` also demands an empty `Error`; one left here would send a recovered request
        // to `giveUp`.
        request->Error.reset();
        co_return bundleManager->HandleReattempt(bundleName, attempt, "Sucessful");
    }
}

void BundleRequest::giveUp() {
    bundleManager->EncounteredError = true;
    bundleManager->HandleReattempt(bundleName, numberOfRerequests, "Max-Failed");
    if (!request) {
        Log::Error("Request is null for: " + bundleName);
        return fail("Bundle: Request is null");
    }
    errorCode = std::to_string(AssetBundleErrorCodes::BUNDLE_DOWNLOAD_UNKNOWN_ERROR);
    fail(request->Error.value_or("Bundle: Bundle is null"));
}

void BundleRequest::fail(const std::string& reason) {
    // Without a name there is nothing to report the error under, but the state still becomes
    // `Failed`.
    if (!bundleName.empty()) bundleManager->HandleError(bundleName, reason);
    state = AssetRequestStates::Failed;
}

void BundleRequest::Dispose() {
    if (!request) return;
    if (!SafeToDispose()) return Log::Error("BundleRequest is not safe to dispose!");
    bundleManager->LogVerbose("[BundleRequest] Disposing : " + request->ToString());
    // The member is cleared by the exchange, so a second `Dispose` returns at the null check and
    // does not release the bundle twice.
    std::exchange(request, nullptr)->DecrementAndCleanup();
    MarkCompleted();
}

}  // namespace kvr::content
