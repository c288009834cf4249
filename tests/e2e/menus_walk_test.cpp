#include <gmock/gmock.h>

#include "e2e/account_walks.h"

namespace kvr::testing {
namespace {

/// Walks the account menus and the news of the test edition's app in a real window, from the main menu on: each
/// screen by taps, and then again by keys alone. Each screen leaves a picture in the folder that NECTRA_SCREENSHOTS
/// names.
class MenusWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        news.Configure(window.package.Path());
        window.pictures = std::string("walk-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    /// Ends the player and holds its log free of errors.
    void quit() {
        window.Quit();
        EXPECT_THAT(window.player->output, ::testing::Not(::testing::HasSubstr("MissingReference")));
    }

    const NewsService news;
    EditionWindow window{GetParam().size};
    AccountWalk walk{window};
};

TEST_P(MenusWalkTest, EveryAccountScreenAndTheNewsAreReachedByTapsAndByKeys) {
    window.player->ReadUntil("scene Menus");
    if (GetParam().signedIn) window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    // The tutorial's offer comes a few seconds after the start, and is declined for good.
    window.Click({"Never"});
    window.Await("Multiplayer");
    walk.Look("main");

    const auto byTaps = [&](const std::string& name) { window.Click({name}); };
    const auto byKeys = [&](const std::string& name) { window.PressByKeys(name); };
    if (GetParam().signedIn) {
        walk.SignedIn(byTaps, "taps");
        walk.SignedIn(byKeys, "keys");
    } else {
        walk.SignedOut(byTaps, "taps");
        walk.SignedOut(byKeys, "keys");
    }
    window.Await("Multiplayer");
    quit();
}

// The launch's token signs a desktop in, in a window of a laptop's size and of a phone's; a phone signs in at the form
// (phone_sign_in_walk_test.cpp).
INSTANTIATE_TEST_SUITE_P(
    , MenusWalkTest,
    ::testing::Values(
        Walk{"laptop_signed_out", {1280, 720}, "", "LC_ALL=C.UTF-8", false},
        Walk{"phone_de_signed_out", {2340, 1080}, "--platform android --dpi 400", "LC_ALL=de_DE.UTF-8", false},
        Walk{"laptop_de_signed_in", {1280, 720}, "", "LC_ALL=de_DE.UTF-8", true},
        Walk{"phone_size_signed_in", {2340, 1080}, "", "LC_ALL=C.UTF-8", true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
