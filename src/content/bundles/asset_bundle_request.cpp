/*
 * Keeps the state of one bundle's download, and drives that download from a command. `GetWWW`
 * marks the request as loading, the command waits frame by frame, and `SetAssetBundle` marks it as
 * loaded, with `Error` telling whether it went wrong; `Reset` takes it back to the start. A
 * `BundleReference` stands for one counted reference, given back once, by `Dispose` or by its
 * destructor.
 */
#include "content/bundles/asset_bundle_request.h"

#include "core/text/format.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;
using core::Format;

AssetBundleRequest::AssetBundleRequest(std::string url, std::uint32_t version, std::uint32_t crc,
                                       CleanupHandler cleanupHandler, std::string rerequestURL)
    : RefCounted(std::move(cleanupHandler)), Version(version), rerequestURL(std::move(rerequestURL)), crc(crc) {
    CreateURI(std::move(url));
}

void AssetBundleRequest::CreateURI(std::string address) {
    url = std::move(address);
    // "a/b/ui.bundle" gives "ui.bundle". Without a slash, `rfind` answers `npos`, which wraps to 0
    // when 1 is added, so the whole address is the id.
    id = url.substr(url.rfind('/') + 1);
}

void AssetBundleRequest::Clear() {
    if (rerequestURL.empty()) return;
    CreateURI(rerequestURL);
    loading = true;
}

bool AssetBundleRequest::IsVersionCached() {
    // The first answer is kept until `Reset`, even if the cache changes meanwhile.
    if (!isVersionCached) isVersionCached = BundleDownload::IsVersionCached(url, Version);
    return *isVersionCached;
}

float AssetBundleRequest::GetProgress() const {
    // A failed request reads as 1 too, as it also counts as loaded.
    if (loaded) return 1;
    return currentWWW ? currentWWW->Progress() : 0;
}

std::shared_ptr<BundleDownload> AssetBundleRequest::GetWWW() {
    loading = true;
    return currentWWW = std::make_shared<BundleDownload>(url, Version, crc);
}

void AssetBundleRequest::Reset() {
    if (currentWWW) std::exchange(currentWWW, nullptr)->Abort();
    assetBundle.reset();
    isVersionCached.reset();
    loading = loaded = false;
}

void AssetBundleRequest::SetAssetBundle(std::shared_ptr<ContentBundle> bundle) {
    assetBundle = std::move(bundle);
    loading = false;
    loaded = true;
}

Ref<Object> AssetBundleRequest::Get(std::string_view assetName, const TypeInfo& reference) const {
    if (!assetBundle) return nullptr;
    // Drops the first folder: "ui/icons/star" becomes "icons/star". The search starts at 1, so
    // "/star" stays whole, while "/ui/star" loses just its leading slash.
    if (assetName.find('/', 1) != assetName.npos) assetName.remove_prefix(assetName.find('/') + 1);
    const Ref<Object> asset = assetBundle->LoadNamed(assetName, reference);
    // Falls back to an asset of any type by that name, so the result may not be of the type asked
    // for.
    return asset ? asset : assetBundle->LoadNamed<Object>(assetName);
}

Task<Ref<Object>> AssetBundleRequest::GetAsync(std::string assetName, const TypeInfo* reference) const {
    // Keeps the request alive across the wait. The bundle is looked up afterwards, so a `Reset` in
    // between yields null.
    const auto self = shared_from_this();
    co_await Done{Resources::NextFrameOperation()};
    co_return self->Get(assetName, *reference);
}

void AssetBundleRequest::logAssetNames() const {
    if (!assetBundle) return;
    for (const std::string& name : assetBundle->List()) Log::Info(name);
}

std::string AssetBundleRequest::ToString() const {
    return Format("[AssetBundleRequest url: {0}, version: {1}, loaded: {2}, loading: {3}, refCount: {4}]", url, Version,
                  loaded, loading, RefCount());
}

// `loading` stays set here; the request can be taken from a queue again only after `Reset`.
void DownloadAssetBundleCommand::Interrupt() {
    Log::Warning("Interupting a download for request : " + request->Url());
    request->currentWWW.reset();
    isInterupt = true;
}

Routine DownloadAssetBundleCommand::execute() {
    if (useVerboseLogging) logStart();
    // Held separately, since `Reset` may empty `currentWWW` during the wait.
    const std::shared_ptr<BundleDownload> download = request->GetWWW();
    while (!download->IsDone()) co_yield NextFrame;
    request->SetAssetBundle(download->Bundle());
    request->Error = download->Error();
    request->currentWWW.reset();
    if (useVerboseLogging) logEnd();
}

void DownloadAssetBundleCommand::logStart() const {
    Log::Info("Requesting bundle at: " + request->Url());
    if (request->IsVersionCached()) return;
    Log::Info(Format("Asset bundle {0} of version {1} was not in the cache. Downloading...", request->Url(),
                     request->Version));
}

void DownloadAssetBundleCommand::logEnd() const {
    if (request->Error) return Log::Error(Format("Hit error while loading {0}: {1}", request->Url(), request->Error));
    Log::Info(Format("Asset successfully loaded: {0}", request->Url()));
}

BundleReference::BundleReference(AssetBundleRequestPtr request) : request(std::move(request)) {
    // The parameter of the same name has been moved from, hence `this->`.
    if (!this->request) throw ArgumentNullException("request");
}

BundleReference::~BundleReference() {
    // An exception must not leave a destructor, so the release runs under a guard. After `Dispose`
    // the pointer is empty and nothing is released twice.
    if (request) Log::Guard([this] { Dispose(); });
}

void BundleReference::Dispose() {
    held().DecrementAndCleanup();
    request.reset();
}

AssetBundleRequest& BundleReference::held() const {
    if (!request) throw ObjectDisposedException("Already disposed");
    return *request;
}

}  // namespace kvr::content
