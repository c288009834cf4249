#include <gmock/gmock.h>

#include "e2e/account_walks.h"

namespace kvr::testing {
namespace {

/// The screens that only the platform's scoreboards and a locked game lead to, signed in by the launch's token, in a
/// real window of a laptop's size and of a phone's: the scoreboards with their rows and the password that a locked game
/// of the lobby asks for, by taps and again by keys alone. Each leaves a picture in the folder that NECTRA_SCREENSHOTS
/// names.
class ServiceScreensWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        service.Configure(window.package.Path());
        window.pictures = std::string("services-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    const Scoreboards service;
    EditionWindow window{GetParam().size, "--locked-game lantern"};
    AccountWalk walk{window};
};

TEST_P(ServiceScreensWalkTest, TheBoardsWithTheirRowsAndALockedGamesPasswordAreReachedByTapsAndByKeys) {
    window.player->ReadUntil("scene Menus");
    window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    window.Click({"Never"});
    window.Await("Multiplayer");

    const auto byTaps = [&](const std::string& name) { window.Click({name}); };
    const auto byKeys = [&](const std::string& name) { window.PressByKeys(name); };
    walk.Leaderboards(service, byTaps, "taps");
    walk.LockedGame(byTaps, "taps");
    walk.Leaderboards(service, byKeys, "keys");
    walk.LockedGame(byKeys, "keys");
    window.Quit();
}

INSTANTIATE_TEST_SUITE_P(, ServiceScreensWalkTest,
                         ::testing::Values(Walk{"laptop", {1280, 720}, "", "LC_ALL=C.UTF-8", true},
                                           Walk{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
