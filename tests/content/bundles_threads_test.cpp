/*
 * Runs an asset manager and a bundle manager against a local HTTP server with scripted answers,
 * and checks downloads, caching, retries, stalls, cancellation and teardown. Most tests begin with
 * Serve, which starts the server and then lets Start create both managers, hand them the
 * configuration and register a manifest; before that, `manager` and `assets` are empty. A request
 * made on `assets` ends up as an entry in the test manager's `requests` map, keyed by URL, and the
 * test then waits for it to complete. Results are read from the paths the server was asked for,
 * the callbacks collected in `config->heard`, and the log lines that Logged::Take counts.
 */
#include <fmt/core.h>

#include <map>
#include <thread>

#include "content/bundles/asset_manager.h"
#include "content/bundles/error_codes.h"
#include "content/bundles/requests/asset_ref_counter.h"
#include "engine/crypto/digest.h"
#include "engine/device/application.h"
#include "engine/types/field_data.h"
#include "support/content/content_test.h"
#include "support/core/thrown.h"
#include "support/engine/http_server.h"
#include "support/engine/mailbox.h"
#include "support/engine/zip.h"

namespace kvr::content {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;
using enum RequestPriority;
using Names = std::vector<std::string>;

// Errors and reattempts go into one list, so a test sees their order as well as their number. A
// request that runs out of tries, for instance, leaves "cards 4 Max-Failed" and then "error
// cards".
struct Config : IAssetBundleConfig {
    std::string AssetURL() const override { return url; }
    std::string VersionURL() const override { return ""; }
    bool UseVersionedAssetNames() const override { return false; }
    int MaxConcurrentRequests() const override { return monitors; }
    void InitConfig() override {}
    // Keeps the request's name and drops the second argument, so a test that cares about the error
    // itself reads it from the request instead.
    void HandleError(const std::string& request, const std::string&) override { heard.push_back("error " + request); }
    // The status goes in unaltered, so an expectation such as "cards 0 Sucessful" has to match the
    // caller's text letter for letter.
    void HandleReattempt(const std::string& request, int number, const std::string& status) override {
        heard.push_back(fmt::format("{} {} {}", request, number, status));
    }

    std::string url;
    // Handed out through MaxConcurrentRequests. A test that wants more than one download at a time
    // sets this before it calls Serve.
    int monitors = 1;
    Names heard;
};

/// A download that fails in its second step.
Routine Jamming() {
    // The yield moves the throw one frame on, so the exception comes up while the routine is being
    // resumed and not in its first step.
    co_yield NextFrame;
    throw InvalidOperationException("Jammed");
}

/// The least that a game's manager does. An asset's name is "bundle/file".
class GameBundles : public AssetBundleManager, public IAssetManagerRequester {
public:
    using AssetBundleManager::cacheManifest;

    int BundleCount() const override { return static_cast<int>(bundles.size()); }
    // Throws std::out_of_range for a name that no manifest has registered, so an unlisted bundle
    // has to be caught by the two manifest checks below before anyone asks for its descriptor.
    std::shared_ptr<IAssetBundle> GetDescriptorForBundle(const std::string& name) const override {
        return bundles.at(name);
    }
    std::string GetFullBundleName(const std::string& namePart) const override { return namePart; }
    Names GetLocales(const std::string& name) const override { return bundles.at(name)->GetLocales(); }
    Names AssetsInBundle(const std::string&) const override { return {}; }
    bool DoesBundleExitsInManifest(const std::string& name) const override { return bundles.contains(name); }

    bool DoesAssetExistInManifest(const std::string& asset) const override { return bundles.contains(bundleOf(asset)); }
    // An asset has no request of its own: "cards/rules" and "cards/Token" both reduce to "cards"
    // and share that bundle's request, which is how two assets cost one download.
    AssetBundleRequestPtr RequestAsset(const std::string& asset, CleanupHandler cleanup) override {
        return RequestManifestBundle(bundles.at(bundleOf(asset)), cleanup);
    }
    AssetBundleRequestPtr RequestManifestBundle(const std::shared_ptr<IAssetBundle>& descriptor,
                                                CleanupHandler cleanup) override {
        // Comes before the map is touched, so a refusal neither creates an entry nor adds a
        // reference to an existing one.
        if (refuses) return nullptr;
        // Fetched again by name, so that locale, path and listing are read from the concrete
        // descriptor in the map and not through the interface passed in.
        const auto& bundle = *bundles.at(descriptor->Name());
        const auto& listing = bundle.GetListingPlatformVersioning(bundle.Locale);
        // Nothing is put between the two parts, so the address has to end in a slash: with a
        // pathMap of "en_US/cards.bundle" the server is asked for "/en_US/cards.bundle".
        const std::string url = AssetURL() + bundle.pathMap;
        // For a new URL, operator[] inserts an empty pointer, and because `request` is a reference
        // the assignment below fills that very slot. A request already there gains a reference and
        // keeps the cleanup handler it was built with; the one passed in this time is not used. A
        // new request is not incremented here, so it starts with the count its constructor gives
        // it.
        auto& request = requests[url];
        if (request) request->IncrementRefCount();
        if (!request) request = std::make_shared<AssetBundleRequest>(url, listing.version, listing.CRC, cleanup);
        return request;
    }
    // The key is the full URL that the request was built with. Erasing one that is already gone
    // does nothing.
    void RemoveRequest(const std::string& url) override { requests.erase(url); }
    std::string PlatformFolder() const override { return ""; }
    void Reset() override { ++resets; }
    // Counts through the shared pointer, so a test that copied `cleanups` beforehand can still
    // read the number when the manager no longer exists.
    void Cleanup() override { ++*cleanups; }

    std::map<std::string, BundleDescriptorPtr> bundles;
    // An entry stays until RemoveRequest is called for its URL, so the tests take an empty map as
    // the sign that the bundles were given back.
    std::map<std::string, AssetBundleRequestPtr> requests;
    bool refuses = false;
    bool jams = false;
    int resets = 0;
    /// Outlives the manager.
    std::shared_ptr<int> cleanups = std::make_shared<int>(0);

private:
    // "cards/rules" has its slash at 5 and gives "cards". Without a slash, find returns npos and
    // substr keeps the whole string, so a plain bundle name such as "maps" passes through
    // unchanged.
    static std::string bundleOf(const std::string& asset) { return asset.substr(0, asset.find('/')); }

    IAssetManagerRequester& requester() override { return *this; }
    commands::CommandPtr downloadCommand(const AssetBundleRequestPtr& request) override {
        // The flag is read when a download's command is asked for, so a test can set it after
        // Serve and still reach the downloads that have not started.
        return jams ? commands::AsCommand(Jamming()) : AssetBundleManager::downloadCommand(request);
    }
    void init() override {}
    void BeginCache() override {}
    void EndCache() override {}
    // A descriptor from a later manifest replaces the one held under the same name, as happens to
    // "cards" in the locale test.
    void setBundle(const BundleDescriptorPtr& descriptor) override { bundles[descriptor->name] = descriptor; }
    void clear() override { bundles.clear(); }
    Names getAllBundleNames() const override { return {}; }
};

// The managers work on the fixture's own configuration object, so whatever they report can be read
// from `config->heard` straight away.
class Bundles : public ContentTest {
public:
    /// The server gives these answers first, and after them the sound bundle.
    void Serve(std::vector<HttpAnswer> script = {}) {
        // The handler goes on using the counter after this function has returned, so the counter
        // lives on the heap and the handler shares its ownership. It is atomic because requests
        // may be answered on a thread other than the test's.
        auto served = std::make_shared<std::atomic<std::size_t>>(0);
        server.emplace([script, served, sound = HttpAnswer{.body = zip}](const ReceivedRequest&) {
            // The index is taken before the increment. With a script of two answers, requests 0
            // and 1 get script[0] and script[1], and number 2 and those after it get the sound
            // bundle.
            const std::size_t index = (*served)++;
            return index < script.size() ? script[index] : sound;
        });
        Start(server->Url());
    }

    /// The manager and the asset manager, configured for bundles at that address, with the manifest of "cards", "maps"
    /// and "spare".
    void Start(std::string url) {
        config->url = std::move(url);
        // The bundle manager has to exist first, because the asset manager looks for it at the
        // moment it is created.
        manager = Add<GameBundles>();
        assets = AssetsOf(manager);
        assets->InitConfig(config);
        AssetBundleManifestV3 manifest;
        for (const char* name : {"cards", "maps", "spare"}) {
            auto& bundle = *manifest.bundles.emplace_back(std::make_shared<AssetBundleDescriptorV3>());
            bundle.name = name;
            // The checksum is that of the real archive, so the sound answer passes the check and
            // an altered body does not. The 7 is the version that IsCached asks for. As the three
            // bundles share one archive, "spare/rules" can be loaded just like "cards/rules".
            bundle.versionings = {{"", "en_US", 7, -1, Crc32(zip)}};
        }
        manager->cacheManifest(manifest, true);
    }

    /// An asset manager that has its bundle manager when it is created, as one loaded from a scene has.
    Ref<AssetManager> AssetsOf(const Ref<AssetBundleManager>& bundleManager) {
        // The holder is inactive while the component is added, so `bundleManager` is already set
        // when SetActive(true) brings the component to life. Added to an active object, it would
        // find none and log "Asset bundle manager required.", as the last test shows.
        const auto holder = NewObject("AssetManager");
        holder->SetActive(false);
        const auto made = holder->AddComponent<AssetManager>();
        made->bundleManager = bundleManager;
        holder->SetActive(true);
        return made;
    }

    template <class Request>
    Request Finished(Request request) {
        // Completion alone is not enough, since a cancelled asset request completes while its
        // download is still active; the active list has to empty as well. If the wait fails, the
        // test is marked as failed but goes on, and the caller still gets its request back to
        // chain checks on.
        EXPECT_TRUE(WaitFor([&] { return request->Completed() && manager->ActiveRequests().empty(); }));
        return request;
    }

    // Lists paths without the host, and a retried download appears once per try. It reads
    // `server`, so it is of no use in a test that calls Start with a server of its own.
    Names Asked() const {
        Names targets;
        for (const auto& request : server->Requests()) targets.push_back(request.target);
        return targets;
    }

    // Looks for "cards" in the version that Start registers, so it says nothing about the other
    // two bundles.
    bool IsCached() const { return AssetBundleManager::IsReRequest(server->Url("/en_US/cards.bundle"), 7); }

    // The tests name these entries without their extension, as in "cards/rules". Members are
    // initialised in the order of declaration, so the archive has to stay above `stalling`, which
    // copies it.
    const std::string zip = Zip({{"rules.txt", "Draw two."}, {"token.json", R"({"name": "Token"})"}});
    const HttpAnswer missing{.status = 404, .body = "gone"};
    const HttpAnswer stalling{.body = zip, .stallAfter = 0};
    std::optional<HttpServer> server;
    std::shared_ptr<Config> config = std::make_shared<Config>();
    Ref<GameBundles> manager;
    Ref<AssetManager> assets;
};

TEST_F(Bundles, AreDownloadedOnceAndTheirAssetsOutliveThem) {
    Serve();
    const auto rules = assets->Get<TextAsset>("cards/rules");
    // Asked for before the first download has had a chance to finish, this second asset joins the
    // request of the first, so a single path reaches the server.
    const auto token = assets->Get<SceneObject>("cards/Token", {Normal, "", true});
    EXPECT_EQ(Finished(rules)->Asset()->text, "Draw two.");
    EXPECT_EQ(Finished(token)->Asset()->Name(), "Token");
    // The finished requests give the bundle back in a later frame, so one more is run before the
    // map is expected to be empty.
    Step();
    EXPECT_TRUE(manager->requests.empty());

    // With the earlier request gone from the map this is a new one, and it has to be served from
    // the cache: the list of paths below stays at one entry.
    const auto again = Finished(assets->Get<TextAsset>("cards/rules"));
    EXPECT_TRUE(again->IsVersionCached);
    EXPECT_EQ(again->State(), AssetRequestStates::Loaded);
    EXPECT_THAT(Asked(), ElementsAre("/en_US/cards.bundle"));
    EXPECT_TRUE(rules->Asset());
}

TEST_F(Bundles, HigherPrioritiesGoFirstAndCachedOnesDoNotWait) {
    // The first two answers let "cards" and "maps" finish and be cached; the third keeps the later
    // download of "spare" open.
    Serve({{.body = zip}, {.body = zip}, stalling});
    // The low priority is queued first on purpose. Only one download may run at a time, so the
    // order in which the paths arrive shows which priority was taken first.
    const auto low = assets->Get("maps", Low);
    assets->Get("cards", High);
    Finished(low);
    EXPECT_THAT(Asked(), ElementsAre("/en_US/cards.bundle", "/en_US/maps.bundle"));

    const auto blocking = assets->Get("spare", High);
    const auto cached = assets->Get("cards", Low);
    // Returns while the download of "spare" is still stalled, which shows that a cached bundle
    // does not wait for it.
    EXPECT_TRUE(WaitFor([&] { return cached->Completed(); }));
    // Disposing of a request that is still under way logs a warning and does not make it count as
    // completed.
    blocking->Dispose();
    EXPECT_EQ(Logged::Take("BundleRequest is not safe to dispose!"), 1);
    EXPECT_FALSE(blocking->Completed());
}

TEST_F(Bundles, EachBandRunsAsManyDownloadsAtOnceAsTheConfigurationSays) {
    // Has to be set before Serve, which passes the configuration to the managers.
    config->monitors = 2;
    Serve({stalling, stalling, stalling});
    for (const char* bundle : {"cards", "maps", "spare"}) assets->Get(bundle, Normal);
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 2; }));
    // Three more frames would give a third download time to start. None of the first two can
    // finish, so the split has to stay at two active and one pending.
    Step(3);
    EXPECT_EQ(Asked().size(), 2U);
    EXPECT_EQ(manager->ActiveRequests().size(), 2U);
    EXPECT_EQ(manager->PendingRequests()[static_cast<int>(Normal)].size(), 1U);
}

TEST_F(Bundles, DownloadingAllCountsWhatIsLeftAndSaysWhenNothingIs) {
    Serve();
    int completions = 0;
    const Subscription completing = manager->downloadComplete.Subscribe([&] { ++completions; });
    const auto queued = [&](const std::string& name) {
        // These requests are built by hand with a cleanup handler that does nothing, and they go
        // straight to Load, so the manager's `requests` map has no part in this test.
        return std::make_shared<AssetBundleRequest>(server->Url("/" + name), 1, 0, [](core::RefCounted&) {});
    };
    const auto first = queued("first");
    manager->Load(first, Low);
    // Loading a request that is already queued must not queue it twice, or the progress below
    // would count it double.
    manager->Load(first, Low);
    EXPECT_EQ(manager->PendingRequests()[static_cast<int>(Low)].size(), 1U);

    manager->LoadAllBundles();
    // One request is left, so the progress is 1 - 1/3, about 0.67; the 3 equals the number of
    // bundles that Start registers.
    EXPECT_FLOAT_EQ(manager->GetDownloadAllProgress(), 1 - 1.0F / 3);
    for (const char* name : {"second", "third", "fourth"}) manager->Load(queued(name), High);
    // Four are left now, and 1 - 4/3 would be negative; the progress is expected to stop at 0.
    EXPECT_EQ(manager->GetDownloadAllProgress(), 0);
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(WaitFor([&] { return manager->PendingRequestCount() == 0 && manager->ActiveRequests().empty(); }));
    // Two further frames give the event a chance to be raised again, which would push the count
    // past 1.
    Step(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->GetDownloadAllProgress(), 1);
}

TEST_F(Bundles, AResetManagerWaitsForItsNextManifest) {
    Serve();
    std::vector<std::string> heard;
    const Subscription resizing = manager->changeResolution.Subscribe([&] { heard.push_back(manager->Resolution); });
    manager->ChangeResolution("2340x1080");
    EXPECT_THAT(heard, ElementsAre("2340x1080"));

    manager->ResetCurrentLocaleDescriptor();
    // Both flags have to be down: one of them still set would make the whole condition true.
    EXPECT_FALSE(manager->Initialized() || assets->Initialized());
    EXPECT_TRUE(manager->bundles.empty());
    EXPECT_EQ(manager->resets, 1);
    // The name is known to no manifest at this point, yet the request is neither refused nor sent.
    // It stays in Loading, and the server hears nothing in three frames.
    const auto waiting = assets->Get("cards", Normal);
    Step(3);
    EXPECT_EQ(waiting->State(), AssetRequestStates::Loading);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(Bundles, AtRestAStalledDownloadIsStillGivenUpOnTime) {
    Serve({stalling, {.body = zip}});
    const auto request = assets->Get("cards", Low);
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 1; }));
    // The watch takes its first look in the frame after the download starts, which the server may answer before: that
    // frame is run here, or the first frame at rest would start the clock half a second late.
    runningEngine->Step(0);
    // After 29.8 seconds nothing is interrupted, and after 29.8 + 0.5 = 30.3 seconds the download
    // is. Together the two steps pin the limit to that half second.
    StepAtRest(29.8F);
    EXPECT_EQ(Logged::Take("Interrupting Request : "), 0);
    StepAtRest(0.5F);
    EXPECT_EQ(Logged::Take("Interrupting Request : "), 1);
    EXPECT_EQ(Finished(request)->Error(), "");
}

TEST_F(Bundles, ADownloadOfUnknownLengthThatGoesOnArrivingIsNotTakenForAStall) {
    // Rounded up so that three pieces cover the archive: 100 bytes would go out as 34, 34 and 32.
    // The loop that releases the pieces runs three times to match.
    const std::size_t piece = zip.size() / 3 + 1;
    // This and the counter are declared before the server because its handler refers to them for
    // as long as the server lives.
    Mailbox<bool> more;
    std::atomic<int> connections = 0;
    LoopbackServer trickling([&](Peer& peer) {
        ++connections;
        ReadRequest(peer);
        // A chunked answer carries no Content-Length, so the client cannot work out a share of the
        // total. That is why the progress is expected to stay at 0 below.
        peer.Write("HTTP/1.1 200 Scripted\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (std::size_t at = 0; at < zip.size(); at += piece) {
            // Blocks until the test puts a value in, so the test decides at which moment each
            // piece arrives.
            more.Take();
            const std::string chunk = zip.substr(at, piece);
            // A chunk starts with its size in hexadecimal, so 300 bytes are announced as "12c".
            // The chunk of size 0 after the loop ends the body.
            peer.Write(fmt::format("{:x}\r\n{}\r\n", chunk.size(), chunk));
        }
        peer.Write("0\r\n\r\n");
    });
    Start(trickling.Address("http", "/"));
    const auto request = assets->Get("cards", Low);
    ASSERT_TRUE(WaitFor([&] { return connections == 1; }));

    // Each piece comes well within the limit, but the whole takes longer, and reports no progress until it is done.
    for (int sent = 0; sent < 3; ++sent) {
        // Three rounds of 20 seconds make 60 in all, well past the limit of about 30, while no
        // single gap comes near it.
        StepFor(20);
        ASSERT_EQ(manager->ActiveRequests().size(), 1U);
        // Both pointers are copied out of the list, because the last piece can finish the request
        // and remove it from there while they are still in use.
        const AssetBundleRequestPtr active = manager->ActiveRequests().front();
        const std::shared_ptr<BundleDownload> download = active->currentWWW;
        ASSERT_TRUE(download);
        EXPECT_EQ(active->GetProgress(), 0);
        // Read before the piece is released. Read afterwards, it might already include the new
        // bytes, and the wait below would see no growth.
        const std::int64_t before = download->DownloadedBytes();
        more.Put(true);
        // The last piece may complete the request at once, so being loaded counts as an arrival
        // too.
        ASSERT_TRUE(WaitFor([&] { return active->Loaded() || download->DownloadedBytes() > before; }));
    }
    EXPECT_EQ(Finished(request)->Error(), "");
    EXPECT_EQ(Logged::Take("Interrupting Request : "), 0);
    EXPECT_EQ(connections, 1);
    EXPECT_TRUE(config->heard.empty());
}

TEST_F(Bundles, AStalledDownloadStartsOverAndAFailedOneIsTriedAgain) {
    Serve({stalling, missing});
    const auto request = assets->Get("cards", Low);
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 1; }));
    // 29 seconds stay under the limit, and the 2 that follow take the wait to 31 and over it.
    StepFor(29);
    EXPECT_EQ(Logged::Take("Interrupting Request : "), 0);
    StepFor(2);
    EXPECT_EQ(Logged::Take("Interrupting Request : "), 1);

    EXPECT_EQ(Finished(request)->Error(), "");
    // A stall and a 404 came before the sound answer, yet there is one entry, the same as a 404
    // alone leaves in the next test. The stall is not reported as a reattempt.
    EXPECT_THAT(config->heard, ElementsAre("cards 0 Sucessful"));
    EXPECT_TRUE(IsCached());
}

TEST_F(Bundles, AFailedDownloadLosesItsErrorWhenItIsTriedAgain) {
    Serve({missing});
    // Refers to the same bundle request that `assets` uses next, so the test can watch its error
    // from outside.
    const auto failed = manager->GetBundleRef("cards/rules");
    const auto request = assets->Get("cards", Normal);
    // The second path shows that the retry has reached the server. By then the error of the first
    // try has to be gone from the reference.
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 2; }));
    EXPECT_TRUE(failed->Loaded());
    EXPECT_EQ(failed->Error(), std::nullopt);

    EXPECT_EQ(Finished(request)->State(), AssetRequestStates::Loading);
    EXPECT_THAT(config->heard, ElementsAre("cards 0 Sucessful"));
}

TEST_F(Bundles, ADownloadThatThrowsEndsWithItsErrorAndIsNotQueuedAgain) {
    Serve();
    // Set after Serve, which is what creates the manager, and before the first request, which is
    // the one that should throw.
    manager->jams = true;
    const auto reference = manager->GetBundleRef("cards/rules");
    ASSERT_TRUE(WaitFor([&] { return reference->Loaded() && manager->ActiveRequests().empty(); }));
    EXPECT_EQ(reference->Error(), "Jammed");
    // Three frames in which a retry would show up in the queue, if the failure led to one.
    Step(3);
    EXPECT_EQ(manager->PendingRequestCount(), 0);
    EXPECT_TRUE(manager->requests.empty());
    EXPECT_EQ(Logged::Take("Jammed"), 1);
}

TEST_F(Bundles, WhatFailsItsCheckIsNotCachedAndEndsAsFailed) {
    // A proper archive with other contents, so its checksum is all that gives it away.
    const HttpAnswer other{.body = Zip({{"rules.txt", "Draw ten."}})};
    // One answer each for a wrong checksum, a body that is no archive, an empty one, one cut short
    // and a 404, with the wrong checksum again at the end. A seventh request would get the sound
    // bundle and succeed, so the count of 6 also shows that the retries stopped.
    Serve({other, {.body = "no zip"}, {.body = ""}, {.body = zip, .cutAfter = 20}, missing, other});
    const auto request = Finished(assets->Get("cards", Normal));

    EXPECT_EQ(request->State(), AssetRequestStates::Failed);
    EXPECT_EQ(request->Error(), "3700035");
    EXPECT_EQ(Asked().size(), 6U);
    EXPECT_THAT(config->heard, ElementsAre("cards 4 Max-Failed", "error cards"));
    EXPECT_TRUE(manager->EncounteredError);
    EXPECT_FALSE(IsCached());
}

TEST_F(Bundles, ADamagedCacheFileIsReplaced) {
    Serve();
    Finished(assets->Get("cards", Normal));
    // Damages whichever entry comes first, which relies on "cards" being the only bundle cached so
    // far.
    folder.Write(std::filesystem::directory_iterator(Application::TemporaryCachePath() / "bundles")->path(), "damaged");

    EXPECT_EQ(Finished(assets->Get<TextAsset>("cards/rules"))->Asset()->text, "Draw two.");
    // The damaged file is reported as an error first, and the reattempt that follows succeeds and
    // fills the cache again.
    EXPECT_THAT(config->heard, ElementsAre("error cards/rules", "cards/rules 1 Successful"));
    EXPECT_TRUE(IsCached());
}

TEST_F(Bundles, ARequesterThatStopsAnsweringFailsTheRequest) {
    Serve({missing});
    const auto request = assets->Get("cards", Normal);
    // Set after the request was made, so the first try gets through and it is the retry after the
    // 404 that is refused.
    manager->refuses = true;

    EXPECT_EQ(Finished(request)->State(), AssetRequestStates::Failed);
    EXPECT_EQ(Logged::Take("Request is null for: cards"), 1);
    EXPECT_FALSE(manager->IsReRequest("cards/rules"));
}

TEST_F(Bundles, TheDefaultAssetStandsInFromTheStartOrFromTheThirdLoad) {
    // With two failures scripted, the paths show two loads of "cards" and then "spare", the
    // default's bundle, at the third.
    Serve({missing, missing});
    EXPECT_TRUE(Finished(assets->Get<TextAsset>("cards/rules", {Normal, "spare/rules"}))->Asset());
    EXPECT_THAT(Asked(), ElementsAre("/en_US/cards.bundle", "/en_US/cards.bundle", "/en_US/spare.bundle"));

    // No manifest lists this bundle, so the default is used from the start. Without a default, the
    // lines below expect the failure immediately, with no wait.
    EXPECT_TRUE(Finished(assets->Get<TextAsset>("unlisted/rules", {Normal, "spare/rules"}))->Asset());
    EXPECT_EQ(assets->Get<TextAsset>("unlisted/rules")->State(), AssetRequestStates::Failed);
    EXPECT_EQ(assets->Get("unlisted", Low)->State(), AssetRequestStates::Failed);
    // An empty name gives no request object at all, not a failed one, so callers have to check the
    // result before using it.
    EXPECT_FALSE(assets->Get<TextAsset>(""));
}

TEST_F(Bundles, AMissingOrMistypedAssetFailsAfterItsRetries) {
    Serve();
    EXPECT_EQ(Finished(assets->Get<TextAsset>("cards/none"))->Error, "2000000");
    // Five lines are the first load and the four retries that "4 Max-Failed" counts.
    EXPECT_EQ(Logged::Take("Could not find the asset cards/none"), 5);

    const auto mistyped = Finished(assets->Get<SceneObject>("cards/rules"));
    EXPECT_EQ(mistyped->State(), AssetRequestStates::Failed);
    EXPECT_EQ(mistyped->Error, "");
    EXPECT_THAT(config->heard, ElementsAre("cards/none 4 Max-Failed", "cards/rules 4 Max-Failed"));
}

TEST_F(Bundles, AMistypedAssetLeavesTheRequestLoadingAndCancellable) {
    Serve();
    manager->UseVerboseLogging = true;
    const auto mistyped = assets->Get<SceneObject>("cards/rules");
    // Taking the log line also removes it, so the count of 0 further down shows that no load was
    // tried after the cancellation.
    ASSERT_TRUE(StepUntil([&] { return Logged::Take("Asset cards/rules is not of type") > 0; }));
    EXPECT_EQ(mistyped->State(), AssetRequestStates::Loading);

    mistyped->Cancel();
    EXPECT_EQ(Finished(mistyped)->State(), AssetRequestStates::Interrupted);
    EXPECT_EQ(Logged::Take("Asset cards/rules is not of type"), 0);
    EXPECT_TRUE(config->heard.empty());
}

TEST_F(Bundles, ACancelledDownloadThatStallsIsGivenUp) {
    Serve({stalling});
    const auto request = assets->Get<TextAsset>("cards/rules");
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 1; }));
    request->Cancel();
    // Two frames complete the cancelled request, although its download is still open and keeps its
    // entry in the map.
    Step(2);
    EXPECT_TRUE(request->Completed());
    EXPECT_EQ(request->State(), AssetRequestStates::Interrupted);
    EXPECT_EQ(manager->requests.size(), 1U);

    // The stalled download passes its limit without anyone waiting for it. Its entry goes away,
    // and the path is not asked for a second time.
    StepFor(31);
    EXPECT_TRUE(manager->requests.empty() && manager->ActiveRequests().empty());
    EXPECT_EQ(Asked().size(), 1U);
}

TEST_F(Bundles, AReferenceDroppedOnAnotherThreadIsCleanedUpOnTheMainOne) {
    Serve();
    auto reference = manager->GetBundleRef("cards/rules");
    ASSERT_TRUE(WaitFor([&] { return reference->Loaded() && manager->ActiveRequests().empty(); }));
    // Holds the request object itself, so it can still be examined after its entry has left the
    // map. This pointer does not show in RefCount, which is a count of its own.
    const auto request = manager->requests.begin()->second;

    // The join guarantees that the release has happened before the next line. The bundle is still
    // there at that point, because the cleanup waits for a frame on the main thread.
    std::thread([&] { reference.reset(); }).join();
    EXPECT_TRUE(request->AssetBundle());
    Step();
    EXPECT_FALSE(request->AssetBundle());
    EXPECT_TRUE(manager->requests.empty());

    // Asked for again before the main thread comes to the release, the bundle stays with its new holder.
    auto released = manager->GetBundleRef("cards/rules");
    ASSERT_TRUE(WaitFor([&] { return released->Loaded() && manager->ActiveRequests().empty(); }));
    const auto kept = manager->requests.begin()->second;
    std::thread([&] { released.reset(); }).join();
    // Comes between the release and the frame that would act on it. The same request is found
    // again, and the new holder is the one reference left.
    const auto holder = manager->GetBundleRef("cards/rules");
    Step();
    EXPECT_TRUE(kept->AssetBundle());
    EXPECT_EQ(manager->requests.at(kept->Url()), kept);
    EXPECT_EQ(kept->RefCount(), 1);
}

TEST_F(Bundles, AnInterruptedDownloadIsQueuedAgainThoughNobodyWantsItAnyMore) {
    Serve({stalling});
    const auto request = assets->Get<TextAsset>("cards/rules");
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 1; }));
    request->Cancel();
    manager->LoadAllBundles();
    int completions = 0;
    const Subscription completing = manager->downloadComplete.Subscribe([&] { ++completions; });
    // Stops in the frame in which the interruption is logged, so the next check sees the state
    // before the following frame has run.
    ASSERT_TRUE(StepUntil([&] { return Logged::Take("Interrupting Request : ") > 0; }, 31));

    // Back in the queue, it is unfinished business until the cleanup late in that frame takes it out.
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->requests.empty());
    EXPECT_EQ(Asked().size(), 1U);
}

TEST_F(Bundles, ADestroyedManagerLetsGoOfItsRequesterAndItsDownloads) {
    // A manager that never received a configuration or a manifest has to survive its destruction
    // too, and clean up once.
    const auto unconfigured = Add<GameBundles>();
    const auto unconfiguredCleanups = unconfigured->cleanups;
    DestroyImmediate(unconfigured->sceneObject());
    EXPECT_EQ(*unconfiguredCleanups, 1);

    Serve({stalling});
    assets->Get("cards", Low);
    ASSERT_TRUE(WaitFor([&] { return Asked().size() == 1 && manager->ActiveRequests().size() == 1; }));
    // Keeps the request alive past the manager, so its count and its download can be compared
    // afterwards.
    const AssetBundleRequestPtr active = manager->ActiveRequests().front();
    const int references = active->RefCount();
    const auto cleanups = manager->cleanups;
    DestroyImmediate(manager->sceneObject());
    EXPECT_EQ(*cleanups, 1);
    // The manager gives back one reference, and the cleared `currentWWW` shows that it dropped the
    // running download as well.
    EXPECT_EQ(active->RefCount(), references - 1);
    EXPECT_FALSE(active->currentWWW);
}

TEST_F(Bundles, TheManifestIsRegisteredForTheCurrentLocaleOrElseEnglish) {
    Serve();
    // "cards" has a French version and gets it; "maps" has an English one only and falls back to
    // that.
    TextLocalization::SetCurrentLocale(Locale::fr_FR);
    const auto manifest = FieldJson::Read<AssetBundleManifestV3>(R"({
        "preloadBundles": ["maps"], "forceloadBundles": ["spare"], "bundles": [
        {"name": "cards", "timesensitive": 1, "precached": [{"alt_locale": "de_DE"}],
         "versionings": [{"locale": "fr_FR", "CRC": 4000000000}, {"locale": "en_US"}]},
        {"name": "maps", "versionings": [{"locale": "en_US"}], "precached": [{"alt_locale": "en_US", "alt_version": 3}]},
        {"name": "loc_base", "timesensitive": 5, "versionings": [{"locale": "en_US"}]}]})");
    manager->cacheManifest(*manifest, false);

    const auto& cards = *manager->bundles.at("cards");
    const auto& maps = *manager->bundles.at("maps");
    EXPECT_EQ(cards.pathMap, "fr_FR/cards.bundle");
    // This checksum is above 2147483647, the largest signed 32-bit value, so it survives only if
    // it is read as unsigned or in a wider type.
    EXPECT_EQ(cards.GetListingPlatformVersioning(cards.Locale).CRC, 4000000000);
    // The precached copy of "cards" is German, which fits neither the current locale nor English,
    // so there is no alternative path.
    EXPECT_EQ(cards.alt_pathMap, std::nullopt);
    EXPECT_EQ(maps.pathMap, "en_US/maps.bundle");
    EXPECT_EQ(maps.alt_pathMap, "file://" + Application::AssetsPath().string() + "/en_US/en_US_maps_3.bundle");
    EXPECT_EQ(manager->PreloadBundles, (Names{"maps", "loc_base"}));
    // The bundles with a `timesensitive` value come first, 5 before 1, and "spare", which has only
    // the list to name it, follows.
    EXPECT_THAT(manifest->ForceLoadOrder(), ElementsAre("loc_base", "cards", "spare"));
}

TEST_F(Bundles, ErrorCodesTellAStatusFromNoAnswer) {
    Serve({missing, {.status = 500}});
    // The script answers in sequence, so these codes have to stand in the same order: the one for
    // the 404, then the one for the 500.
    for (const int expected : {1900404, 3700030}) {
        WebRequest www(server->Url());
        www.Send();
        www.Wait();
        EXPECT_EQ(AssetBundleErrorCodes::Get_BUNDLE_DOWNLOAD_ERROR(www), expected);
    }
}

TEST_F(Bundles, AnAssetIsUnloadedWithItsLastUser) {
    const auto asset = Asset::Create<TextAsset>();
    // Giving back a reference that was never taken throws and leaves no entry. After two
    // additions, the first removal keeps the asset and the second destroys it, so that the handle
    // itself tests false.
    EXPECT_THROW(AssetRefCounter::RemoveReference(asset), InvalidOperationException);
    AssetRefCounter::AddReference(asset);
    AssetRefCounter::AddReference(asset);
    AssetRefCounter::RemoveReference(asset);
    EXPECT_TRUE(asset);
    AssetRefCounter::RemoveReference(asset);
    EXPECT_FALSE(asset || AssetRefCounter::ContainsKey(asset));
}

TEST_F(Bundles, AnAssetManagerNeedsItsBundleManagerFromTheStart) {
    // Removed so that the check below can tell that the asset manager creates the folder even when
    // its start goes wrong.
    std::filesystem::remove_all(Application::TemporaryCachePath());
    assets = Add<AssetManager>();
    EXPECT_EQ(Logged::Take("Asset bundle manager required."), 1);
    EXPECT_TRUE(std::filesystem::is_directory(Application::TemporaryCachePath()));
    EXPECT_EQ(assets->antiCacheMechanism, "");
    EXPECT_THAT([&] { assets->Get("cards", Low); }, Fails("Asset bundle manager required."));

    // Given its bundle manager in time, the same component does fill in this field, which stayed
    // empty above.
    EXPECT_EQ(AssetsOf(Add<GameBundles>())->antiCacheMechanism, "?1700000000000");
}

}  // namespace
}  // namespace kvr::content
