/*
 * Fetches a bundle of broadcast content at start and serves templates and texts from it by name.
 * `download()` first gets a manifest and reads the bundle's hash from it, and that hash then names
 * the file in the cache. `fetchBundle()` opens the cached file if it can, and downloads the bundle
 * otherwise. Until a bundle is open, and after any failure, loading answers null. The provider
 * owns the bundle and destroys what was loaded from it when it is destroyed itself or downloads
 * again.
 */
#include "app/broadcast/broadcast_content_provider.h"

#include "app/broadcast/bundle_manifest.h"
#include "app/preferences/prefs.h"
#include "content/files/file_io.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/files/files.h"
#include "engine/network/http/web_request.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;
using namespace content::KVRFileIO;
namespace fs = std::filesystem;

namespace {

constexpr float requestSeconds = 30;
// 64 shifted left by 20 bits is 67,108,864 bytes, or 64 MiB.
constexpr std::int64_t largestDownload = std::int64_t{64} << 20;

std::string addressFrom(const settings::StringConfigDefinition& setting) {
    // "content/{0}/news" becomes "content/android/news". A setting without a value gives an empty
    // address, which `download()` takes as nothing to fetch.
    return core::Strings::Replace(setting.Get().value_or(""), "{0}", "android");
}

/// The limits hold for the whole request, since the start-up is waiting for it.
Routine fetch(std::shared_ptr<WebRequest> request) {
    return SendWithin(std::move(request), requestSeconds, largestDownload);
}

std::shared_ptr<ContentBundle> tryOpen(std::string_view bytes) {
    try {
        return std::make_shared<ContentBundle>(bytes);
    } catch (const FormatException& error) {
        Log::Warning("The broadcast content is damaged: " + error.Message());
        return nullptr;
    }
}

std::optional<std::string> hashIn(const WebRequest& answer, const std::string& assetAddress) {
    const auto bundle = answer.Error() ? nullptr : tryOpen(answer.Data());
    if (!bundle) return std::nullopt;
    // Runs on each return below, but only after the result is built, so the manifest still exists
    // while its hash is read.
    const ScopeGuard unload([&] { bundle->DestroyLoaded(); });
    const auto manifest = bundle->LoadNamed<BundleManifest>("assetbundlemanifest");
    // The manifest is asked by bare file name: "content/news.zip" is looked up as "news".
    return manifest ? manifest->HashOf(fs::path(assetAddress).stem()) : std::nullopt;
}

fs::path cacheFile(const std::string& hash) {
    return Application::TemporaryCachePath() / "broadcast" / (hash + ".zip");
}

std::shared_ptr<ContentBundle> openCached(const std::string& hash) {
    try {
        return tryOpen(Files::ReadAll(cacheFile(hash)));
    } catch (const IOException&) {
        // A version that was never cached ends here, which is no error and is not logged. A
        // damaged file also gives null, but through `tryOpen` and with a warning.
        return nullptr;
    }
}

/// Only the newest version is kept.
void cache(const std::string& hash, std::string_view bytes) {
    const fs::path file = cacheFile(hash);
    Files::CreateFolder(file.parent_path());
    // The old files go before the new one is written. If the write then fails, the cache is empty
    // and the next start downloads again.
    for (const std::string& older : Directory::EnumerateFiles(file.parent_path())) File::Delete(older);
    Files::WriteAtomically(file, bytes);
}

}  // namespace

Ref<Object> BroadcastContentProvider::loadExactly(const std::string& name, const TypeInfo& reference) const {
    return broadcastedAssets ? broadcastedAssets->LoadNamed(name, reference, ContentBundle::NameCase::Exact) : nullptr;
}

Ref<SceneObject> BroadcastContentProvider::LoadTemplate(const std::string& name) const {
    // The content server names its templates in lower case, and a file in any other case is none of them.
    return loadExactly(core::Strings::ToLower(name), TypeOf<Ref<SceneObject>>()).As<SceneObject>();
}

Ref<TextAsset> BroadcastContentProvider::LoadText(const std::string& name) const {
    return loadExactly(name, TypeOf<Ref<TextAsset>>()).As<TextAsset>();
}

void BroadcastContentProvider::OnStart() {
    StartRoutine(download());
}

void BroadcastContentProvider::OnDestroy() {
    if (broadcastedAssets) std::exchange(broadcastedAssets, nullptr)->DestroyLoaded();
}

Routine BroadcastContentProvider::download() {
    if (broadcastedAssets) std::exchange(broadcastedAssets, nullptr)->DestroyLoaded();
    // Takes effect at every way out of the routine, the early ones included, so `initialized`
    // means that the attempt is over, not that there is content.
    const ScopeGuard finish([this] { initialized = true; });
    const std::string versionAddress = addressFrom(Prefs::Get().BroadcastingVersionURL);
    const std::string assetAddress = addressFrom(Prefs::Get().BroadcastingAssetURL);
    if (versionAddress.empty() || assetAddress.empty()) co_return;
    if (Application::Reachability() == NetworkReachability::NotReachable) co_return;

    const auto manifest = std::make_shared<WebRequest>(versionAddress);
    co_yield fetch(manifest);
    // Without a hash the bundle is not requested at all, since its cache file could not be named.
    const std::optional<std::string> hash = hashIn(*manifest, assetAddress);
    if (hash) co_yield fetchBundle(assetAddress, *hash);
    version = hash;
}

// The texts are taken by value because the routine is suspended during the download, when
// references to the caller's strings might no longer hold.
Routine BroadcastContentProvider::fetchBundle(std::string address, std::string hash) {
    broadcastedAssets = openCached(hash);
    if (broadcastedAssets) co_return;

    const auto request = std::make_shared<WebRequest>(address);
    co_yield fetch(request);
    if (request->Error()) co_return;
    const std::string bytes = request->Data();
    broadcastedAssets = tryOpen(bytes);
    // Bytes are cached only once they have opened as a bundle, so a damaged download is not kept
    // for the next start.
    if (broadcastedAssets) Log::Guard([&] { cache(hash, bytes); });
}

}  // namespace kvr::app
