/*
 * Launches the app against a local server that offers a manifest and a zipped bundle, and checks
 * what becomes of the content. The manifest names the bundle's hash, which the provider reports as
 * its version; the bundle brings texts for localization and templates for panels. The tests vary
 * the answers, the configuration and the device's connection, and count requests where it matters
 * whether something was fetched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "app/broadcast/broadcast_content_provider.h"
#include "app/broadcast/bundled_template_loader.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "support/app/app_test.h"
#include "support/engine/http_server.h"
#include "support/engine/zip.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

const std::string hash(32, 'a');

// The manifest is itself a zip with one JSON file, in which the news bundle is listed with its
// hash.
HttpAnswer manifest(const std::string& listed) {
    return {.body = Zip({{"assetbundlemanifest.json",
                          R"({"type": "BundleManifest", "hashes": {"news": ")" + listed + R"("}})"}})};
}

// One panel's file name is in lower case and the other's is not, so that the tests can tell which
// of them is found.
HttpAnswer news(const std::string& extra = "New") {
    return {.body = Zip({{"en_US.txt", "extra = " + extra},
                         {"moregamespanel.json", R"({"MOTDPanel": {}})"},
                         {"MOTDPromotionPanel.json", R"({"MOTDPanel": {}})"}})};
}

// The answers are captured by value because the responder outlives this call. A request for
// anything but the manifest gets the bundle.
HttpServer::Responder serving(HttpAnswer manifestAnswer, HttpAnswer bundleAnswer) {
    return [=](const ReceivedRequest& request) {
        return request.target == "/android/manifest" ? manifestAnswer : bundleAnswer;
    };
}

std::string configFor(const HttpServer& server) {
    // The {0} in both addresses is filled in by the app: the server sees the manifest asked for
    // under /android/.
    return "AnalyticsEnabled = False\nBroadcastingVersionURL = " + server.Url("/{0}/manifest") +
           "\nBroadcastingAssetURL = " + server.Url("/{0}/news.zip");
}

Ref<BroadcastContentProvider> provider() {
    return core::Finder::FindOrThrow<BroadcastContentProvider>();
}

using BroadcastTest = AppTest;

TEST_F(BroadcastTest, TextsAndPanelsArriveAndOnlyAChangedBundleIsFetchedAgain) {
    const std::string changed(32, 'b');
    std::atomic<bool> republished = false;
    const HttpServer server([&](const ReceivedRequest& request) {
        if (request.target == "/android/manifest") return manifest(republished ? changed : hash);
        return news(republished ? "Newer" : "New");
    });
    for (int launch = 0; launch < 3; ++launch) {
        // The first launch fetches manifest and bundle, the second only the manifest since the
        // hash is unchanged, and the third both again. That makes 2 + 1 + 2 = 5 requests.
        republished = launch == 2;
        Restart();
        Launch(configFor(server));
        EXPECT_EQ(provider()->Version(), republished ? changed : hash);
        EXPECT_EQ(core::L::Localize("greeting"), "Hello");
        EXPECT_EQ(core::L::Localize("extra"), republished ? "Newer" : "New");
        const auto loader = Add<BundledTemplateLoader>();
        Step(2);
        EXPECT_TRUE(loader->sceneObject().GetComponentInChildren<MOTDPanel>());
        EXPECT_FALSE(provider()->LoadTemplate("MOTDPromotionPanel")) << "only a name in lower case is a template's";
    }
    EXPECT_EQ(server.Requests().size(), 5U);

    // What came from the bundle goes with its provider.
    const Ref<SceneObject> panel = provider()->LoadTemplate("MoreGamesPanel");
    // The panel has to exist first, or its absence after the provider is destroyed would prove
    // nothing.
    ASSERT_TRUE(panel);
    DestroyImmediate(provider());
    EXPECT_FALSE(panel);
}

TEST_F(BroadcastTest, ATextIsFoundOnlyUnderItsOwnNameAndATemplateOnlyInLowerCase) {
    const HttpServer server(serving(manifest(hash), {.body = Zip({{"EN_us.txt", "extra = New"},
                                                                  {"MoreGamesPanel.json", R"({"MOTDPanel": {}})"}})}));
    Launch(configFor(server));
    ASSERT_TRUE(provider()->BroadcastedAssets());
    EXPECT_NE(core::L::Localize("extra"), "New") << "the locale's text is en_US.txt, in that case";
    EXPECT_TRUE(provider()->LoadText("EN_us.txt"));
    EXPECT_FALSE(provider()->LoadText("en_US.txt"));
    // The requested name is put in lower case before the search, so neither spelling finds a file
    // that is stored in mixed case.
    EXPECT_FALSE(provider()->LoadTemplate("MoreGamesPanel"));
    EXPECT_FALSE(provider()->LoadTemplate("moregamespanel"));
}

TEST_F(BroadcastTest, ABadServerCostsOnlyTheContent) {
    // The first four cases fail at the manifest and leave no version: an error status, a body that
    // is no zip, a zip without the manifest and a listed hash of the wrong form. The last two have
    // a good manifest, so the version stands while the bundle is lost. Two cases pair an error
    // status with a valid body, so there the status must decide.
    const struct {
        HttpAnswer manifest;
        HttpAnswer bundle;
        std::optional<std::string> version;
    } cases[] = {{{.status = 500, .body = manifest(hash).body}, news(), std::nullopt},
                 {{.body = "<html>"}, news(), std::nullopt},
                 {news(), news(), std::nullopt},
                 {manifest("../../elsewhere"), news(), std::nullopt},
                 {manifest(hash), {.status = 404, .body = news().body}, hash},
                 {manifest(hash), {.body = "garbage"}, hash}};
    for (const auto& each : cases) {
        const HttpServer server(serving(each.manifest, each.bundle));
        Restart();
        Launch(configFor(server));
        EXPECT_EQ(provider()->Version(), each.version);
        EXPECT_EQ(provider()->BroadcastedAssets(), nullptr);
    }
    // This runs on the launch of the last case, in which the version is known but there are no
    // assets to load the panel from.
    const auto loader = Add<BundledTemplateLoader>();
    Step(2);
    EXPECT_EQ(loader->LoadingStatus(), LoadingBundleStatus::FailedToLoad);
    EXPECT_EQ(Logged::Take("MoreGamesPanel"), 1);
}

TEST_F(BroadcastTest, AStalledServerIsGivenUpAfterThirtySeconds) {
    const HttpServer server(HttpAnswer{.body = "never whole", .stallAfter = 1});
    // The launch cannot finish while the download hangs, so it is only begun here and is stepped
    // to its end further down.
    BeginLaunch(configFor(server));
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    EXPECT_FALSE(provider()->Initialized());
    const auto loader = Add<BundledTemplateLoader>();
    // Keeps the loader alive if the rest of the launch changes the scene.
    loader->sceneObject().KeepAcrossScenes();
    Step(2);
    EXPECT_EQ(loader->LoadingStatus(), LoadingBundleStatus::Loading) << "it waits for the download";
    // 31 seconds take the download past its limit, after which the launch completes and the
    // waiting loader fails.
    Time::AdvanceHandClock(std::chrono::seconds(31));
    EXPECT_TRUE(StepUntil([&] { return HasLaunched(); }, 1));
    EXPECT_EQ(loader->LoadingStatus(), LoadingBundleStatus::FailedToLoad);
    Logged::Take("MoreGamesPanel");
}

TEST_F(BroadcastTest, AnOfflineDeviceOrOneWithOnlyOneAddressAsksNobody) {
    const HttpServer server(serving(manifest(hash), news()));
    // The first configuration has both addresses and is tried without a network. The other two
    // have a network but lack one address each.
    const std::string configs[] = {configFor(server), "BroadcastingVersionURL = " + server.Url("/{0}/manifest"),
                                   "BroadcastingAssetURL = " + server.Url("/{0}/news.zip")};
    for (const std::string& config : configs) {
        Restart();
        // Comparing addresses picks out the first configuration, which works because the loop
        // takes references into the array and not copies.
        device->reachability =
            &config == &configs[0] ? NetworkReachability::NotReachable : NetworkReachability::LocalNetwork;
        Launch("AnalyticsEnabled = False\n" + config);
        // The provider still counts as initialized, so whatever waits for it is not held up.
        EXPECT_TRUE(provider()->Initialized()) << config;
        EXPECT_EQ(provider()->Version(), std::nullopt) << config;
    }
    EXPECT_THAT(server.Requests(), IsEmpty());
}

}  // namespace
}  // namespace kvr::app
