#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

HttpAnswer manifest(const std::string& listed) {
    return {.body = Zip({{"assetbundlemanifest.json",
                          R"({"type": "BundleManifest", "hashes": {"news": ")" + listed + R"("}})"}})};
}

HttpAnswer news() {
    return {.body = Zip({{"en_US.txt", "extra = New"}, {"moregamespanel.json", R"({"MOTDPanel": {}})"}})};
}

HttpServer::Responder serving(HttpAnswer manifestAnswer, HttpAnswer bundleAnswer) {
    return [=](const ReceivedRequest& request) {
        return request.target == "/android/manifest" ? manifestAnswer : bundleAnswer;
    };
}

std::string configFor(const HttpServer& server) {
    return "AnalyticsEnabled = False\nBroadcastingVersionURL = " + server.Url("/{0}/manifest") +
           "\nBroadcastingAssetURL = " + server.Url("/{0}/news.zip");
}

Ref<BroadcastContentProvider> provider() {
    return core::Finder::FindOrThrow<BroadcastContentProvider>();
}

using BroadcastTest = AppTest;

TEST_F(BroadcastTest, TextsAndPanelsArriveAndAnUnchangedBundleIsFetchedOnce) {
    const HttpServer server(serving(manifest(hash), news()));
    for (int launch = 0; launch < 2; ++launch) {
        Restart();
        Launch(configFor(server));
        EXPECT_EQ(provider()->Version(), hash);
        EXPECT_EQ(core::L::Localize("greeting"), "Hello");
        EXPECT_EQ(core::L::Localize("extra"), "New");
        const auto loader = Add<BundledTemplateLoader>();
        Step(2);
        EXPECT_TRUE(loader->sceneObject().GetComponentInChildren<MOTDPanel>());
    }
    EXPECT_EQ(server.Requests().size(), 3U);
}

TEST_F(BroadcastTest, ABadServerCostsOnlyTheContent) {
    const struct {
        HttpAnswer manifest;
        HttpAnswer bundle;
        std::optional<std::string> version;
    } cases[] = {{{.status = 500}, news(), std::nullopt}, {{.body = "<html>"}, news(), std::nullopt},
                 {news(), news(), std::nullopt},          {manifest("../../elsewhere"), news(), std::nullopt},
                 {manifest(hash), {.status = 404}, hash}, {manifest(hash), {.body = "garbage"}, hash}};
    for (const auto& each : cases) {
        const HttpServer server(serving(each.manifest, each.bundle));
        Restart();
        Launch(configFor(server));
        EXPECT_EQ(provider()->Version(), each.version);
        EXPECT_EQ(provider()->BroadcastedAssets(), nullptr);
    }
    const auto loader = Add<BundledTemplateLoader>();
    Step(2);
    EXPECT_EQ(loader->LoadingStatus(), LoadingBundleStatus::FailedToLoad);
    EXPECT_EQ(Logged::Take("MoreGamesPanel"), 1);
}

TEST_F(BroadcastTest, AStalledServerIsGivenUpAfterThirtySeconds) {
    const HttpServer server(HttpAnswer{.body = "never whole", .stallAfter = 1});
    BeginLaunch(configFor(server));
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    EXPECT_FALSE(provider()->Initialized());
    Time::AdvanceHandClock(std::chrono::seconds(31));
    EXPECT_TRUE(StepUntil([&] { return HasLaunched(); }, 1));
}

TEST_F(BroadcastTest, AnOfflineDeviceAsksNobody) {
    const HttpServer server(serving(manifest(hash), news()));
    device->reachability = NetworkReachability::NotReachable;
    Launch(configFor(server));
    EXPECT_THAT(server.Requests(), IsEmpty());
}

}  // namespace
}  // namespace kvr::app
