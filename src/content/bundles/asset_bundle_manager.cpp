/*
 * Queues bundle requests by priority and runs them from monitor coroutines that each take one at a
 * time, so the number of monitors caps the downloads under way. A request goes from `Load` into a
 * queue, through `takeNext` and `download` into `activeRequests`, and leaves that list when its
 * download ends, fails or is started over after a stall. When its last reference is released,
 * `cleanupHandler` brings it to `CleanupAssetBundle`, which puts it off to a later frame while a
 * download still uses it. `InitConfig` comes first, since the monitors and the configuration
 * getters depend on it.
 */
#include "content/bundles/asset_bundle_manager.h"

#include "commands/commands.h"
#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "engine/device/screen.h"
#include "engine/routines/main_thread.h"
#include "engine/time/time.h"

namespace kvr::content {

using namespace engine;
using enum RequestPriority;

namespace {

bool holds(const auto& requests, const AssetBundleRequestPtr& request) {
    return std::ranges::find(requests, request) != requests.end();
}

/// Asked once a frame. It goes by bytes, since a download of unknown length reports no progress until it ends, and by
/// the clock rather than by frames, which an app at rest has few of.
struct StallWatch {
    bool operator()() {
        // Before the command has started its download, and after it has let go of it, there is
        // nothing to measure.
        if (!request->currentWWW) return false;
        const std::int64_t bytes = request->currentWWW->DownloadedBytes();
        const bool grew = std::exchange(lastBytes, bytes) != bytes;
        // The clock starts at the first check that finds a download, even at zero bytes, and
        // starts again whenever the count changes.
        if (grew || !stillSince) stillSince = Time::Now();
        // With the last byte at 100 s and a limit of 30, a check at 130 s still waits, and the
        // first one after it interrupts. `WakeAt` is given the deadline, as no other frame may be
        // due by then.
        const float givesUp = *stillSince + AssetBundleManager::maxRequestTime;
        if (Time::Now() <= givesUp) {
            Time::WakeAt(givesUp);
            return false;
        }
        Log::Warning("Interrupting Request : " + request->Url());
        return true;
    }

    AssetBundleRequestPtr request;
    std::int64_t lastBytes = 0;
    std::optional<float> stillSince;
};

}  // namespace

void AssetBundleManager::Describe(Type<AssetBundleManager>& type) {
    type.Base<Component>().Field("UseVerboseLogging", &AssetBundleManager::UseVerboseLogging);
}

void AssetBundleManager::OnCreate() {
    Resolution = core::Format("{0}x{1}", Screen::Width(), Screen::Height());
}

// The configuration is stored before `init` and the loops, since `MaxConcurrentRequests` reads it.
// There are two sets of monitors, so that cached bundles do not wait behind downloads: a limit of
// 4 gives four for `FastLane` alone and four for the band from `Low` to `High`, eight requests at
// once at the most.
void AssetBundleManager::InitConfig(std::shared_ptr<IAssetBundleConfig> config) {
    if (!config) throw ArgumentNullException("config");
    config->InitConfig();
    configuration = std::move(config);
    init();
    for (int i = 0; i < MaxConcurrentRequests(); ++i) StartRoutine(monitor(FastLane, FastLane));
    for (int i = 0; i < MaxConcurrentRequests(); ++i) StartRoutine(monitor(Low, High));
}

IAssetBundleConfig& AssetBundleManager::Configuration() const {
    if (!configuration) throw InvalidOperationException("The bundle manager has no configuration.");
    return *configuration;
}

void AssetBundleManager::HandleError(const std::string& request, const std::string& reason) const {
    Configuration().HandleError(request, reason);
}

void AssetBundleManager::HandleReattempt(const std::string& request, int number, const std::string& status) const {
    Configuration().HandleReattempt(request, number, status);
}

// The new value is in place before the event, so a listener can read it from `Resolution`.
void AssetBundleManager::ChangeResolution(std::string resolution) {
    Resolution = std::move(resolution);
    changeResolution.Raise();
}

void AssetBundleManager::LogVerbose(std::string text, LogType type) const {
    if (UseVerboseLogging) Log::Write({std::move(text), "", type, this});
}

void AssetBundleManager::cacheManifest(const AssetBundleManifestV3& manifest, bool isNewManifest) {
    const Locale locale = TextLocalization::CurrentLocale();
    std::vector<std::string> preload = manifest.preloadBundles;
    // This loop ends before the manager's own fields change, so a null descriptor throws while the
    // earlier manifest's version and preload list still stand.
    for (const BundleDescriptorPtr& descriptor : manifest.bundles) {
        if (!descriptor) throw FormatException("The manifest has a bundle without a description.");
        if (descriptor->name.starts_with("loc")) preload.push_back(descriptor->name);
        descriptor->MapPaths(locale);
    }
    IsNewManifest = isNewManifest;
    ManifestVersion = manifest.version;
    BeginCache();
    // The order matters, because both passes work on the same descriptors: a bundle that has
    // English and the current locale is set twice and ends up with the current one, and a bundle
    // with English alone keeps English. A bundle with neither never reaches `setBundle`.
    setupDescriptors(manifest, Locale::en_US);
    if (locale != Locale::en_US) setupDescriptors(manifest, locale);
    PreloadBundles = std::move(preload);
    forceLoadBundles = manifest.ForceLoadOrder();
    EndCache();
    // Set last, as `OnLateFrame` announces no finished download before the descriptors are
    // complete.
    initialized = true;
}

void AssetBundleManager::setupDescriptors(const AssetBundleManifestV3& manifest, Locale locale) {
    for (const BundleDescriptorPtr& descriptor : manifest.bundles) {
        if (descriptor->HasLocale(locale)) setupDescriptor(descriptor, locale);
    }
}

// The locale is written first, so that `setBundle` can read from the descriptor which locale it is
// being registered for.
void AssetBundleManager::setupDescriptor(const BundleDescriptorPtr& descriptor, Locale locale) {
    descriptor->Locale = locale;
    setBundle(descriptor);
}

// While `initialized` is false, `OnLateFrame` holds `downloadComplete` back, even with no request
// left.
void AssetBundleManager::ResetCurrentLocaleDescriptor() {
    initialized = false;
    clear();
    requester().Reset();
}

AssetBundleRequestPtr AssetBundleManager::requestAsset(const std::string& assetName) {
    return requester().RequestAsset(assetName, cleanupHandler());
}

AssetBundleRequestPtr AssetBundleManager::requestManifestBundle(const std::string& bundleName) {
    return requester().RequestManifestBundle(GetDescriptorForBundle(bundleName), cleanupHandler());
}

std::optional<BundleReference> AssetBundleManager::GetBundleRef(const std::string& assetName) {
    const AssetBundleRequestPtr request = requestAsset(assetName);
    if (!request) return std::nullopt;
    // Harmless for a request that is loading or loaded already, as `takeNext` drops it. The
    // reference that `requestAsset` gave passes to the caller with the `BundleReference`.
    Load(request, Normal);
    return BundleReference(request);
}

bool AssetBundleManager::IsReRequest(const std::string& address, std::uint32_t version) {
    return BundleDownload::IsVersionCached(address, version);
}

bool AssetBundleManager::IsReRequest(const std::string& assetName) {
    const AssetBundleRequestPtr request = requestAsset(assetName);
    if (!request) return false;
    // Gives back the reference from `requestAsset` on return, after the cache has been asked.
    const BundleReference released(request);
    return request->IsVersionCached();
}

// A cached bundle goes to `FastLane` whatever priority was asked for. Only the chosen queue is
// searched, so raising a request from `Low` to `High` leaves it in both; the `High` entry is taken
// first, and the other is dropped later, when `takeNext` finds the request loading or loaded.
void AssetBundleManager::Load(const AssetBundleRequestPtr& request, RequestPriority priority) {
    auto& queue = pendingRequests.at(static_cast<std::size_t>(request->IsVersionCached() ? FastLane : priority));
    if (!holds(queue, request)) queue.push_back(request);
}

// A request that waits at two priorities counts twice.
int AssetBundleManager::PendingRequestCount() const {
    std::size_t count = 0;
    for (const auto& queue : pendingRequests) count += queue.size();
    return static_cast<int>(count);
}

Routine AssetBundleManager::monitor(RequestPriority lowest, RequestPriority highest) {
    while (true) {
        if (const AssetBundleRequestPtr request = takeNext(lowest, highest)) co_yield download(request);
        // Reached after a download as well as when nothing waits; without it, an empty queue would
        // keep the loop running and never hand control back.
        co_yield NextFrame;
    }
}

// Empties the higher queues before it looks at the lower ones, and takes the oldest entry first
// within each. Entries passed over are gone from the queue for good.
AssetBundleRequestPtr AssetBundleManager::takeNext(RequestPriority lowest, RequestPriority highest) {
    for (int priority = static_cast<int>(highest); priority >= static_cast<int>(lowest); --priority) {
        auto& queue = pendingRequests.at(static_cast<std::size_t>(priority));
        while (!queue.empty()) {
            AssetBundleRequestPtr request = std::move(queue.front());
            queue.pop_front();
            if (!request->Loading() && !request->Loaded()) return request;
        }
    }
    return nullptr;
}

SequencePtr AssetBundleManager::download(const AssetBundleRequestPtr& request) {
    using namespace commands;
    // Entered before the command runs, so that the request counts as unfinished, and is not
    // unloaded, even before `Loading` turns true.
    activeRequests.push_back(request);
    return downloadCommand(request) | WithInterruptOnAction(StallWatch{request}) |
           ThenMaybe([this, request] { onDownloadEnded(request); }) |
           OrElse([this, request](const core::ErrorInfo& failure) {
               // Only a stall is worth starting over: a download that threw would throw again, every time.
               if (failure.Code == core::CoreErrors::GENERIC_INTERRUPTION) return onDownloadInterrupted(request);
               onDownloadFailed(request, failure);
           });
}

commands::CommandPtr AssetBundleManager::downloadCommand(const AssetBundleRequestPtr& request) {
    return std::make_shared<DownloadAssetBundleCommand>(UseVerboseLogging, request);
}

void AssetBundleManager::onDownloadEnded(const AssetBundleRequestPtr& request) {
    std::erase(activeRequests, request);
    // A download that was answered with an error still ends its command normally, so success has
    // to be read from the request itself.
    if (request->AssetBundle() && !request->Error) return;
    LogVerbose("Removing request from requester because an error occurred");
    requester().RemoveRequest(request->Url());
}

void AssetBundleManager::onDownloadFailed(const AssetBundleRequestPtr& request, const core::ErrorInfo& failure) {
    // It ends as a download that was answered with an error, so that those who wait for it hear of the failure.
    request->Reset();
    // This marks the request as loaded without a bundle. It has to follow `Reset`, which would
    // clear that mark again.
    request->SetAssetBundle(nullptr);
    request->Error = failure.Exception ? MessageOf(failure.Exception) : failure.ToString();
    onDownloadEnded(request);
}

// `Reset` must come before `Load`: it clears `loading`, without which `takeNext` would drop the
// request, and the remembered cache answer, so that `Load` asks the cache anew. The next attempt
// gets a fresh `StallWatch`.
void AssetBundleManager::onDownloadInterrupted(const AssetBundleRequestPtr& request) {
    request->Reset();
    std::erase(activeRequests, request);
    Load(request, High);
}

core::RefCounted::CleanupHandler AssetBundleManager::cleanupHandler() {
    return [manager = Ref(this)](core::RefCounted& released) {
        // Holding the request by shared pointer keeps it alive until a posted cleanup runs. The
        // manager is tested only then, since it may have gone in the meantime.
        const auto cleanUp = [manager, request = dynamic_cast<AssetBundleRequest&>(released).shared_from_this()] {
            if (manager) manager->CleanupAssetBundle(request);
        };
        IsMainThread() ? cleanUp() : Post(cleanUp);
    };
}

void AssetBundleManager::CleanupAssetBundle(const AssetBundleRequestPtr& request) {
    // Released on another thread, it may have been asked for again before this frame came round to it: then it stays.
    if (request->RefCount() > 0) return;
    // `OnLateFrame` tries again on each late frame, and the reference count is read anew each
    // time, so a request that is wanted again by then survives.
    if (request->Loading() || holds(activeRequests, request)) return delayedDisposalQueue.push_back(request);
    request->Unload();
    requester().RemoveRequest(request->Url());
    // Left in a queue, it would be downloaded for nobody and hold up `downloadComplete`.
    for (auto& queue : pendingRequests) std::erase(queue, request);
}

void AssetBundleManager::LoadAllBundles() {
    downloadingAll = true;
    totalDownloads = BundleCount();
    LoadBundleList(getAllBundleNames());
}

void AssetBundleManager::LoadBundleList(const std::vector<std::string>& names) {
    for (const std::string& name : names) StartRoutine(LoadFull(name, Low));
}

// The name is taken by value because a coroutine can outlive its caller's string. With this empty
// body nothing is queued, so `LoadAllBundles` alone leads straight to `downloadComplete` once a
// manifest is registered.
Routine AssetBundleManager::LoadFull(std::string, RequestPriority) {
    co_return;
}

// With 20 bundles and 5 requests unfinished this gives 1 - 5/20 = 0.75. Requests made for other
// reasons count too, so the share is capped at 1 and progress cannot fall below 0. A total of zero
// reads as done.
float AssetBundleManager::GetDownloadAllProgress() const {
    if (totalDownloads == 0) return 1;
    return 1 - std::min(static_cast<float>(unfinishedCount()) / static_cast<float>(totalDownloads), 1.0F);
}

void AssetBundleManager::OnLateFrame() {
    if (downloadingAll && initialized && unfinishedCount() == 0) {
        // Cleared before the event, so that a listener may call `LoadAllBundles` again without its
        // flag being lost.
        downloadingAll = false;
        downloadComplete.Raise();
    }
    // The queue is swapped out first, because `CleanupAssetBundle` appends to it while a download
    // still runs.
    for (const AssetBundleRequestPtr& request : std::exchange(delayedDisposalQueue, {})) CleanupAssetBundle(request);
}

void AssetBundleManager::OnDestroy() {
    requester().Cleanup();
    // With the list emptied and `loading` cleared by `Reset`, a cleanup that starts here does not
    // find the request busy and put it off to a late frame.
    for (const AssetBundleRequestPtr& request : std::exchange(activeRequests, {})) {
        // A download runs on the command executor, which the monitors' end does not stop: this aborts it.
        request->Reset();
        request->DecrementAndCleanup();
    }
}

}  // namespace kvr::content
