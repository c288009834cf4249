#include <gmock/gmock.h>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/account_walks.h"

namespace kvr::testing {
namespace {

/// A board of the scoreboard service: screen name, score and rank of each entry.
std::string board(const std::vector<std::tuple<std::string, int, int>>& entries) {
    std::string list;
    for (const auto& [name, score, rank] : entries) {
        list += (list.empty() ? "" : ",") + ("{\"screenname\":\"" + name + "\",\"score\":" + std::to_string(score) +
                                             ",\"rank\":" + std::to_string(rank) + "}");
    }
    return "{\"game\":\"plon\",\"scores\":[" + list + "]}";
}

/// What the service answers for each board that the dialog asks for: the game's and the overall board, the ranks
/// round the player, and the player's friends.
HttpAnswer scores(const ReceivedRequest& request) {
    const bool game = request.target.find("/v1/plon/") != std::string::npos;
    if (request.target.find("&friends=") != std::string::npos) {
        return {.body = board({{"Ash", game ? 1460 : 3120, game ? 18 : 40}, {"Wren+0042", 1385, 24}})};
    }
    if (request.target.find("&relative=") != std::string::npos) {
        return {.body = board({{"Tamsin Oakhollow-Brightwater", 1490, 16}, {"Pell", 1475, 17}, {"Ash", 1460, 18}})};
    }
    if (!game) return {.body = board({{"Corvina", 5210, 1}, {"Halloran+7731", 4980, 2}, {"Mabry", 4410, 3}})};
    return {.body = board({{"Isolde", 1980, 1},
                           {"Brannock", 1950, 2},
                           {"Quillon Fairweather-Ashdown", 1950, 2},
                           {"Nessa", 1875, 4},
                           {"Orrin+0815", 1820, 5},
                           {"Perpetua", 1760, 6}})};
}

/// The screens that only the platform's scoreboards and a locked game lead to, signed in by the launch's token, in a
/// real window of a laptop's size and of a phone's: the scoreboards with their rows and the password that a locked game
/// of the lobby asks for, by taps and again by keys alone. Each leaves a picture in the folder that NECTRA_SCREENSHOTS
/// names.
class ServiceScreensWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        SetConfiguration(window.package.Path(), "PlatformScoreboardURL", service.Url("/prod"));
        window.pictures = std::string("services-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    /// The boards from the rankings, and back to them.
    void walkTheBoards(const std::function<void(const std::string&)>& press, const std::string& pass) {
        press("Rankings");
        press("Leaderboards");
        window.Await("Back");
        window.WaitUntilStill();
        window.Offer("leaderboards-" + pass);
        press("Back");
        window.Await("Challenges");
        press("Back");
    }

    HttpServer service{[](const ReceivedRequest& request) { return scores(request); }};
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
    walkTheBoards(byTaps, "taps");
    walk.LockedGame(byTaps, "taps");
    walkTheBoards(byKeys, "keys");
    walk.LockedGame(byKeys, "keys");
    EXPECT_FALSE(service.Requests().empty());
    window.Quit();
}

INSTANTIATE_TEST_SUITE_P(, ServiceScreensWalkTest,
                         ::testing::Values(Walk{"laptop", {1280, 720}, "", "LC_ALL=C.UTF-8", true},
                                           Walk{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
