#include <gmock/gmock.h>

#include <array>
#include <map>

#include "e2e/edition_window.h"
#include "engine/drawing/pictures/picture.h"
#include "engine/files/files.h"
#include "support/engine/http_server.h"
#include "support/menus/menus_test.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

/// One text of a tile in both of the walks' languages.
std::string bothLanguages(const std::string& english, const std::string& german) {
    return R"({"token":"","bundle":{"en_US":")" + english + R"(","de_DE":")" + german + R"("}})";
}

/// A tile of the walk's news, with the same pictures in both languages.
std::string newsTile(const std::string& id, const std::string& kind, const std::string& layout,
                     std::array<std::pair<std::string, std::string>, 4> texts, const std::string& extra = "") {
    const auto picture = [&](const std::string& shape) { return bothLanguages(id + "/" + shape, id + "/" + shape); };
    const std::string type =
        R"({"typeName":")" + kind + R"(","endTime":1700000000000,"mainTitle":)" +
        bothLanguages(texts[0].first, texts[0].second) + R"(,"mainDescription":)" +
        bothLanguages(texts[1].first, texts[1].second) + R"(,"mainImageVertical":)" + picture("v.png") +
        R"(,"mainImageHorizontal":)" + picture("h.png") + R"(,"mainImageRectangle":)" + picture("r.png") +
        R"(,"subPageTitle":)" + bothLanguages(texts[2].first, texts[2].second) + R"(,"subPageDescription":)" +
        bothLanguages(texts[3].first, texts[3].second) + R"(,"subPageImage":)" + picture("page.png") +
        R"(,"urlButtonLink":"https://example.invalid/more","sceneLink":"rules")" + extra + "}";
    return R"({"id":")" + id + R"(","release":"1","properties":{"internalName":")" + id + R"(","layout":")" + layout +
           R"(","priority":0,"platforms":["Android"],"tileType":)" + type + "}}";
}

/// What a feed of this game holds: a notice of the spring fair, a new card and the revised rules.
std::string newsFeed() {
    return MenusTest::Answer(
        {newsTile("a1", "Alert", "small",
                  {{{"The spring fair", "Der Frühlingsmarkt"},
                    {"Until the end of April the market lays out two more stalls.",
                     "Bis Ende April legt der Markt zwei Stände mehr aus."},
                    {"The spring fair", "Der Frühlingsmarkt"},
                    {"Every game played before May draws from the fair's deck.",
                     "Jede Partie vor dem Mai zieht aus dem Stapel des Markts."}}},
                  R"(,"prefabName":"spring")"),
         newsTile("n1", "news", "small",
                  {{{"A new card: the Lantern Fair", "Neue Karte: das Laternenfest"},
                    {"Light the square and every player draws one card.",
                     "Erleuchte den Platz, und jeder zieht eine Karte."},
                    {"The Lantern Fair", "Das Laternenfest"},
                    {"It comes with the next deck, and stays in every game after.",
                     "Sie kommt mit dem nächsten Stapel und bleibt in jeder Partie danach."}}}),
         newsTile(
             "n2", "news", "large",
             {{{"The rules, revised", "Die Regeln, überarbeitet"},
               {"The market's empty slot now fills at once.", "Der leere Platz des Markts füllt sich nun sofort."},
               {"What changed in the rules", "Was sich in den Regeln geändert hat"},
               {"The rules in the menus hold the new text.", "Die Regeln in den Menüs enthalten den neuen Text."}}})});
}

/// The feed's pictures, drawn from the game's own art: a card upright, and the backdrop across.
std::map<std::string, std::string> newsPictures() {
    const auto drawn = [](const char* art, engine::Vector2Int size) {
        return engine::Picture::RasteriseSvg(engine::Files::ReadAll(SourceFolder() / "assets/art" / art), size)
            .EncodePng();
    };
    std::map<std::string, std::string> pictures;
    for (const char* id : {"a1", "n1", "n2"}) {
        const std::string stem = std::string(id) + "/";
        pictures[stem + "v.png"] = drawn(id == std::string("n1") ? "cards/lantern_fair.svg" : "emblem.svg", {400, 600});
        pictures[stem + "h.png"] = drawn("backdrop.svg", {960, 540});
        pictures[stem + "r.png"] = drawn("backdrop.svg", {640, 480});
        pictures[stem + "page.png"] =
            drawn(id == std::string("n1") ? "cards/lantern_fair.svg" : "backdrop.svg", {960, 540});
    }
    return pictures;
}

/// Walks the account menus and the news of the test edition's app in a real window, from the main menu on: each
/// screen by taps, and then again by keys alone. Each screen leaves a picture in the folder that NECTRA_SCREENSHOTS
/// names.
class MenusWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        const std::filesystem::path config = window.package.Path() / "assets/game.cfg";
        std::string text = engine::Files::ReadAll(config);
        for (const auto& [key, value] : {std::pair{"OstrelBytesURL", news.Url("/prod/game/v1/")},
                                         std::pair{"OstrelBytesImageURL", news.Url("/img/{0}")}}) {
            const std::size_t line = text.find(std::string("\n") + key + " = ");
            ASSERT_NE(line, std::string::npos) << key;
            text.replace(line + 1, text.find('\n', line + 1) - line - 1, std::string(key) + " = " + value);
        }
        engine::Files::WriteAtomically(config, text);
        window.pictures = std::string("walk-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    engine::Vector2 await(const std::string& name) { return window.Await(name); }

    void tap(std::initializer_list<std::string> names) { window.Click(names); }

    /// The back key, which each of these screens takes as its Back button.
    void back() {
        window.display.PressKey("Escape");
        window.WaitUntilStill();
    }

    void look(const std::string& screenName) {
        // Says on which screen the app first complained, if it did.
        if (const int complaints = window.player->Count("[Exception]") + window.player->Count("[Error]");
            complaints > complained) {
            complained = complaints;
            ADD_FAILURE() << "The app complained by " << screenName;
        }
        window.Offer(screenName);
    }

    /// Ends the player and holds its log free of errors.
    void quit() {
        window.Quit();
        EXPECT_THAT(window.player->output, ::testing::Not(::testing::HasSubstr("MissingReference")));
    }

    /// The signed-out walk: the sign-in form, its forgotten password and new account, the news with a page and the
    /// notice, the feedback and the licence.
    void walkSignedOut(const std::function<void(const std::string&)>& press, const std::string& pass) {
        press("SignIn");
        await("ForgotPassword");
        look(pass + "-sign-in");
        press("ForgotPassword");
        await("ResetEmail");
        look(pass + "-reset-password");
        back();
        press("NewAccount");
        await("RetypePassword");
        look(pass + "-new-account");
        back();
        walkCommon(press, pass);
    }

    /// The screens that a player reaches signed in or not: the rules, the news, the feedback and the licence.
    void walkCommon(const std::function<void(const std::string&)>& press, const std::string& pass) {
        // The rules from the bar's corner, which the keys enter from the menu's top row.
        press("NavRules");
        await("Close");
        look(pass + "-rules-from-the-bar");
        press("Close");
        press("News");
        await("Tile");
        look(pass + "-news");
        press("Tile");
        await("ClosePage");
        look(pass + "-news-page");
        press("ClosePage");
        press("Notice");
        await("Ok");
        look(pass + "-notice");
        press("Ok");
        press("Close");
        press("Feedback");
        await("Cancel");
        look(pass + "-feedback");
        back();
        press("Options");
        press("Licence");
        const engine::Vector2 close = await("Close");
        look(pass + "-licence");
        // Alone, the licence's Back button stands in the middle.
        EXPECT_NEAR(close.x, GetParam().size.x / 2.0F, 2);
        back();
        back();
    }

    /// The signed-in walk: the friend list, inviting a friend to the game and adding a friend, play with friends, the
    /// lobby, and signing out's question.
    void walkSignedIn(const std::function<void(const std::string&)>& press, const std::string& pass) {
        press("NavFriends");
        await("AddFriend");
        // The server's one friend has not played the game yet: their row offers to invite them to it, and asks first.
        await("InviteToPlay");
        look(pass + "-friends");
        // Removing a friend asks first, and keeping them leaves the list as it was.
        press("Remove");
        await("Keep");
        look(pass + "-remove-friend");
        press("Keep");
        await("AddFriend");
        press("InviteToPlay");
        await("SendInvite");
        look(pass + "-invite-to-game");
        press("NotNow");
        await("AddFriend");
        press("AddFriend");
        await("FriendName");
        look(pass + "-add-friend");
        back();
        back();
        press("Multiplayer");
        press("FriendGame");
        await("Slot1");
        look(pass + "-play-with-friends");
        back();
        press("Lobby");
        await("CreateGame");
        look(pass + "-lobby");
        // The lobby's chat, on the lobby session, and its casual queue, on the game service, over the lobby.
        press("ChatToggle");
        await("ChatInput");
        look(pass + "-lobby-chat");
        press("ChatToggle");
        press("CasualQueue");
        await("JoinCasual");
        look(pass + "-casual-queue");
        press("Back");
        await("CreateGame");
        // The lobby's Back leads along its own way back, to the main menu.
        press("Back");
        await("Multiplayer");
        walkCommon(press, pass);
        // The signed-in options: the tray and changing the password.
        press("Options");
        press("Tray");
        await("Tray1");
        look(pass + "-tray");
        back();
        press("ChangePassword");
        await("OldPassword");
        look(pass + "-change-password");
        back();
        back();
        press("SignOut");
        await("Stay");
        look(pass + "-sign-out");
        if (pass == "keys") {
            // Above a question the bar is as dead to the keys as to a tap.
            for (const char* key : {"Up", "Up", "Right"}) window.display.PressKey(key);
            window.WaitUntilStill();
            EXPECT_THAT(window.Focused(), ::testing::Not(::testing::StartsWith("Nav")));
        }
        press("Stay");
    }

    const std::map<std::string, std::string> pictures = newsPictures();
    HttpServer news{[this](const ReceivedRequest& request) {
        if (request.target.starts_with("/prod/")) return HttpAnswer{.body = newsFeed()};
        // The address is the image service's, then the client's name, then the picture's.
        for (const auto& [name, picture] : pictures) {
            if (request.target.ends_with("/" + name)) return HttpAnswer{.body = picture};
        }
        return HttpAnswer{.status = 404};
    }};
    EditionWindow window{GetParam().size};
    int complained = 0;
};

TEST_P(MenusWalkTest, EveryAccountScreenAndTheNewsAreReachedByTapsAndByKeys) {
    window.player->ReadUntil("scene Menus");
    if (GetParam().signedIn) window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    // The tutorial's offer comes a few seconds after the start, and is declined for good.
    tap({"Never"});
    await("Multiplayer");
    look("main");

    const auto byTaps = [&](const std::string& name) { tap({name}); };
    const auto byKeys = [&](const std::string& name) { window.PressByKeys(name); };
    if (GetParam().signedIn) {
        walkSignedIn(byTaps, "taps");
        walkSignedIn(byKeys, "keys");
    } else {
        walkSignedOut(byTaps, "taps");
        walkSignedOut(byKeys, "keys");
    }
    await("Multiplayer");
    quit();
}

// A phone takes no launch token, so the signed-in walks are a desktop's, in a window of a laptop's size and of a
// phone's.
INSTANTIATE_TEST_SUITE_P(
    , MenusWalkTest,
    ::testing::Values(Walk{"laptop_signed_out", {1280, 720}, "", "LC_ALL=C.UTF-8", false},
                      Walk{"phone_de_signed_out", {2340, 1080}, "--platform android", "LC_ALL=de_DE.UTF-8", false},
                      Walk{"laptop_de_signed_in", {1280, 720}, "", "LC_ALL=de_DE.UTF-8", true},
                      Walk{"phone_size_signed_in", {2340, 1080}, "", "LC_ALL=C.UTF-8", true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
