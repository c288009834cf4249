#include <gmock/gmock.h>

#include "e2e/edition_window.h"
#include "engine/files/files.h"
#include "support/engine/http_server.h"

namespace kvr::testing {
namespace {

/// A version far beyond any build's, as the update service publishes it.
constexpr const char* Published =
    R"({"majorVersion":99,"minorVersion":0,"hotfixVersion":0,"upgradeURL":"https://store.example.invalid/nectra",)"
    R"("forceClose":false})";

/// The question of an update that the start-up asks when a newer version is published, in a real window of a
/// laptop's size and of a phone's, by a tap and by keys. Each leaves a picture in the folder that NECTRA_SCREENSHOTS
/// names.
class UpdatePromptWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        const std::filesystem::path config = window.package.Path() / "assets/game.cfg";
        engine::Files::WriteAtomically(
            config, engine::Files::ReadAll(config) + "\nUpdateCheckURL = " + service.Url("/version/{0}?{1}") + "\n");
        window.pictures = std::string("update-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    HttpServer service{[](const ReceivedRequest&) { return HttpAnswer{.body = Published}; }};
    EditionWindow window{GetParam().size};
};

TEST_P(UpdatePromptWalkTest, ANewerVersionIsOfferedAtTheStartAndNotNowLeadsOn) {
    window.player->ReadUntil("scene Menus");
    window.Await("Cancel");
    window.WaitUntilStill();
    window.Offer("question");
    ASSERT_FALSE(service.Requests().empty());
    EXPECT_THAT(service.Requests().front().target, ::testing::StartsWith("/version/android?"));
    // Not now, by keys: the tutorial's offer follows.
    window.PressByKeys("Cancel");
    window.Await("Never");
    window.Click({"Never"});
    window.Await("Multiplayer");
    window.Quit();
}

INSTANTIATE_TEST_SUITE_P(
    , UpdatePromptWalkTest,
    ::testing::Values(Walk{"phone_de", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=de_DE.UTF-8", false},
                      Walk{"phone_at_laptop_size", {1280, 720}, "--platform android", "LC_ALL=C.UTF-8", false}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
