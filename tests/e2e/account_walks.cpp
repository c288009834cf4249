/*
 * Serves fixed news, leaderboards and notifications over local HTTP and walks the app's account
 * menus against them. Configure writes a service's address into the package's configuration, so it
 * has to run before the app reads that file; HeldNotifications gives out its Url instead. The
 * walks take the press as a function, so one path serves taps and keys, and the pass name keeps
 * their pictures apart. Where a press opens a screen to be pictured, they await a control of it
 * before Look, and they return to the main menu so that another walk can follow.
 */
#include "e2e/account_walks.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <array>

#include "engine/drawing/pictures/picture.h"
#include "engine/files/files.h"
#include "support/menus/menus_test.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

/// One text of a tile in each of the walks' languages.
struct Said {
    std::string english, german, french;
};

// The texts are pasted into the JSON as they are, so they must hold no double quote and no
// backslash.
std::string inEachLanguage(const Said& said) {
    return R"({"token":"","bundle":{"en_US":")" + said.english + R"(","de_DE":")" + said.german + R"(","fr_FR":")" +
           said.french + R"("}})";
}

/// A tile of the walk's news, with the same pictures in each language.
std::string newsTile(const std::string& id, const std::string& kind, const std::string& layout,
                     const std::array<Said, 4>& texts, const std::string& extra = "") {
    // Builds a name such as "a1/v.png", the same in the three languages. newsPictures uses these
    // names as its keys, so a shape added here needs a picture there.
    const auto picture = [&](const std::string& shape) {
        const std::string name = id + "/" + shape;
        return inEachLanguage({name, name, name});
    };
    // The texts are taken by position: title and description of the tile, then title and
    // description of its page. The extra fields go in right before the closing brace and so must
    // begin with a comma.
    const std::string type = R"({"typeName":")" + kind + R"(","endTime":1700000000000,"mainTitle":)" +
                             inEachLanguage(texts[0]) + R"(,"mainDescription":)" + inEachLanguage(texts[1]) +
                             R"(,"mainImageVertical":)" + picture("v.png") + R"(,"mainImageHorizontal":)" +
                             picture("h.png") + R"(,"mainImageRectangle":)" + picture("r.png") + R"(,"subPageTitle":)" +
                             inEachLanguage(texts[2]) + R"(,"subPageDescription":)" + inEachLanguage(texts[3]) +
                             R"(,"subPageImage":)" + picture("page.png") +
                             R"(,"urlButtonLink":"https://example.invalid/more","sceneLink":"rules")" + extra + "}";
    return R"({"id":")" + id + R"(","release":"1","properties":{"internalName":")" + id + R"(","layout":")" + layout +
           R"(","priority":0,"platforms":["Android"],"tileType":)" + type + "}}";
}

/// What a feed of this game holds: a notice of the spring fair, a new card and the revised rules.
std::string newsFeed() {
    return MenusTest::Answer(
        {newsTile("a1", "Alert", "small",
                  {{{"The spring fair", "Der Frühlingsmarkt", "La foire de printemps"},
                    {"Until the end of April the market lays out two more stalls.",
                     "Bis Ende April legt der Markt zwei Stände mehr aus.",
                     "Jusqu’à fin avril, le marché installe deux étals de plus."},
                    {"The spring fair", "Der Frühlingsmarkt", "La foire de printemps"},
                    {"Every game played before May draws from the fair's deck.",
                     "Jede Partie vor dem Mai zieht aus dem Stapel des Markts.",
                     "Chaque partie jouée avant mai pioche dans la pile de la foire."}}},
                  R"(,"prefabName":"spring")"),
         newsTile(
             "n1", "news", "small",
             {{{"A new card: the Lantern Fair", "Neue Karte: das Laternenfest",
                "Nouvelle carte : la Fête des lanternes"},
               {"Light the square and every player draws one card.", "Erleuchte den Platz, und jeder zieht eine Karte.",
                "Illuminez la place, et chaque joueur pioche une carte."},
               {"The Lantern Fair", "Das Laternenfest", "La Fête des lanternes"},
               {"It comes with the next deck, and stays in every game after.",
                "Sie kommt mit dem nächsten Stapel und bleibt in jeder Partie danach.",
                "Elle arrive avec la prochaine pile et reste dans chaque partie ensuite."}}}),
         newsTile(
             "n2", "news", "large",
             {{{"The rules, revised", "Die Regeln, überarbeitet", "Les règles, révisées"},
               {"The market's empty slot now fills at once.", "Der leere Platz des Markts füllt sich nun sofort.",
                "La place vide du marché se remplit désormais aussitôt."},
               {"What changed in the rules", "Was sich in den Regeln geändert hat", "Ce qui a changé dans les règles"},
               {"The rules in the menus hold the new text.", "Die Regeln in den Menüs enthalten den neuen Text.",
                "Les règles des menus donnent le nouveau texte."}}})});
}

/// The feed's pictures, drawn from the game's own art: a card upright, and the backdrop across.
std::map<std::string, std::string> newsPictures() {
    // Draws the SVG at the size asked for and returns the PNG's bytes, which the service sends as
    // the body.
    const auto drawn = [](const char* art, engine::Vector2Int size) {
        return engine::Picture::RasteriseSvg(engine::Files::ReadAll(SourceFolder() / "assets/art" / art), size)
            .EncodePng();
    };
    std::map<std::string, std::string> pictures;
    // These are the ids of the feed's tiles; a tile whose id is not listed here would get 404 for
    // its pictures.
    for (const char* id : {"a1", "n1", "n2"}) {
        const std::string stem = std::string(id) + "/";
        // The id is a plain character pointer, so one side is made a string to compare the text
        // and not the addresses.
        pictures[stem + "v.png"] = drawn(id == std::string("n1") ? "cards/lantern_fair.svg" : "emblem.svg", {400, 600});
        pictures[stem + "h.png"] = drawn("backdrop.svg", {960, 540});
        pictures[stem + "r.png"] = drawn("backdrop.svg", {640, 480});
        pictures[stem + "page.png"] =
            drawn(id == std::string("n1") ? "cards/lantern_fair.svg" : "backdrop.svg", {960, 540});
    }
    return pictures;
}

/// A board of the scoreboard service: screen name, score and rank of each entry.
std::string board(const std::vector<std::tuple<std::string, int, int>>& entries) {
    std::string list;
    for (const auto& [name, score, rank] : entries) {
        // The comma goes before an entry, and only once the list holds something: no entries give
        // "[]", two give one comma. Names are not escaped.
        list += (list.empty() ? "" : ",") + ("{\"screenname\":\"" + name + "\",\"score\":" + std::to_string(score) +
                                             ",\"rank\":" + std::to_string(rank) + "}");
    }
    return "{\"game\":\"plon\",\"scores\":[" + list + "]}";
}

/// What the service answers for each board that the dialog asks for: the game's and the overall board, the ranks
/// round the player, and the player's friends.
HttpAnswer scores(const ReceivedRequest& request) {
    // Tells the game's board from the overall one by the path. The query is looked at next,
    // friends first, so a request that names friends gets their rows whatever else it asks for.
    const bool game = request.target.find("/v1/plon/") != std::string::npos;
    if (request.target.find("&friends=") != std::string::npos) {
        return {.body = board({{"Ash", game ? 1460 : 3120, game ? 18 : 40}, {"Wren+0042", 1385, 24}})};
    }
    if (request.target.find("&relative=") != std::string::npos) {
        // Ash has 1460 and rank 18 here and among the friends on the game's board, so the two
        // answers agree.
        return {.body = board({{"Tamsin Oakhollow-Brightwater", 1490, 16}, {"Pell", 1475, 17}, {"Ash", 1460, 18}})};
    }
    if (!game) return {.body = board({{"Corvina", 5210, 1}, {"Halloran+7731", 4980, 2}, {"Mabry", 4410, 3}})};
    // The two scores of 1950 share rank 2, and the next entry has rank 4.
    return {.body = board({{"Isolde", 1980, 1},
                           {"Brannock", 1950, 2},
                           {"Quillon Fairweather-Ashdown", 1950, 2},
                           {"Nessa", 1875, 4},
                           {"Orrin+0815", 1820, 5},
                           {"Perpetua", 1760, 6}})};
}

}  // namespace

void SetConfiguration(const std::filesystem::path& package, const std::string& key, const std::string& value) {
    const std::filesystem::path config = package / "assets/game.cfg";
    std::string text = engine::Files::ReadAll(config);
    // The newline before the key and the " = " after it make the whole key match, so a longer key
    // that ends or begins with it is passed over. It also means that a key on the file's very
    // first line is not found.
    const std::size_t line = text.find("\n" + key + " = ");
    // A missing key fails the test and leaves this function before the file is written, but the
    // caller goes on.
    ASSERT_NE(line, std::string::npos) << key;
    // Replaces the line without its newline. In "x\nK = 1\ny" the match is at 1 and the next
    // newline at 7, so 7 - 1 - 1 = 5 characters go, "K = 1". On a last line without a newline the
    // count runs past the end and is cut there.
    text.replace(line + 1, text.find('\n', line + 1) - line - 1, key + " = " + value);
    engine::Files::WriteAtomically(config, text);
}

// The pictures are drawn once, before the server starts, and are const from then on, so its
// threads can read them without a lock.
NewsService::NewsService() : pictures(newsPictures()) {}

void NewsService::Configure(const std::filesystem::path& package) const {
    SetConfiguration(package, "OstrelBytesURL", server.Url("/prod/game/v1/"));
    SetConfiguration(package, "OstrelBytesImageURL", server.Url("/img/{0}"));
}

HttpAnswer NewsService::answer(const ReceivedRequest& request) const {
    // Any path under this prefix gets the whole feed, whatever the rest of it asks for.
    if (request.target.starts_with("/prod/")) return HttpAnswer{.body = newsFeed()};
    // The address is the image service's, then the client's name, then the picture's.
    for (const auto& [name, picture] : pictures) {
        // Only the end of the address is compared, so the client's name in the middle does not
        // matter. The slash in front makes the match begin at a whole part of the path.
        if (request.target.ends_with("/" + name)) return HttpAnswer{.body = picture};
    }
    return HttpAnswer{.status = 404};
}

void Scoreboards::Configure(const std::filesystem::path& package) const {
    SetConfiguration(package, "PlatformScoreboardURL", server.Url("/prod"));
}

HttpAnswer Scoreboards::answer(const ReceivedRequest& request) {
    return scores(request);
}

std::string HeldNotifications::ResignedGame(const std::string& opponent) {
    // The message is itself JSON, and it travels as a string inside the entry's JSON, which is why
    // it is built first and quoted afterwards.
    std::string message = R"({"name":"PBMGameResigned","value":{"gameID":"6f1c2a40-0000-4000-8000-00000000b001",)"
                          R"("playerSlots":[{"accountID":"6f1c2a40-0000-4000-8000-00000000c001","username":")" +
                          opponent + R"("}],"gameOptions":{},"gameName":"Evening at the Mill"}})";
    std::string quoted;
    // Turns {"name" into {\"name\", so that the message stays one string. Only quotes are escaped,
    // and the opponent's quotes would already break the message itself, so the name must hold
    // neither quote nor backslash.
    for (const char each : message) quoted += each == '"' ? std::string("\\\"") : std::string(1, each);
    return std::string(R"({"notificationID":")") + NoticeID + R"(","notificationType":0,"payload":")" + quoted + "\"}";
}

void HeldNotifications::Push(const std::string& account, const std::string& notice) {
    // The test pushes while the server's threads may be answering a poll, and both use the same
    // map.
    const std::scoped_lock lock(mutex);
    held[account].push_back(notice);
}

std::string HeldNotifications::Heard() const {
    std::string said;
    for (const ReceivedRequest& request : Requests())
        said += request.target + " " + request.headers.Find("kvr_platform_token").value_or("none") + "\n";
    return said;
}

HttpAnswer HeldNotifications::answer(const ReceivedRequest& request) {
    const std::string token = request.headers.Find("kvr_platform_token").value_or("");
    const std::scoped_lock lock(mutex);
    // Points into the map, so the lock has to be held until the answer is built.
    std::vector<std::string>* list = nullptr;
    for (auto& [account, notices] : held) {
        // The account's id need only occur somewhere in the token. An account has an entry from
        // its first Push on; before that, its requests get 401 like those of a stranger.
        if (token.find(account) != std::string::npos) list = &notices;
    }
    if (!list) return {.status = 401};
    if (request.target.find("/ack?notificationID=") != std::string::npos) {
        // Drops the notices whose text contains the id from the request. Repeating an
        // acknowledgement finds nothing more to drop and is answered the same way.
        std::erase_if(*list, [&](const std::string& notice) {
            // 15 is the length of "notificationID=", so this is where the id begins. It ends at
            // the next "&" or, without one, at the end: "notificationID=A&client=edition" gives
            // "A".
            const std::size_t id = request.target.find("notificationID=") + 15;
            return notice.find(request.target.substr(id, request.target.find('&', id) - id)) != std::string::npos;
        });
        return {};
    }
    if (request.target.find("/ackAll") != std::string::npos) {
        list->clear();
        return {};
    }
    // Listing removes nothing: a notice comes with each poll until it is acknowledged. An empty
    // list gives "[]".
    std::string body;
    for (const std::string& notice : *list) body += (body.empty() ? "" : ",") + notice;
    return {.body = "[" + body + "]"};
}

void AccountWalk::Back() {
    window.display.PressKey("Escape");
    // The next press should meet the screen that lies beneath, not one still closing.
    window.WaitUntilStill();
}

void AccountWalk::Look(const std::string& screen) {
    // Says on which screen the app first complained, if it did.
    if (const int complaints = window.player->Count("[Exception]") + window.player->Count("[Error]");
        complaints > complained) {
        // The counts are totals over the app's whole output, so the last total is kept and only a
        // rise is reported: totals of 0, 2, 2 and 3 fail at the second and fourth screens. The
        // failure does not stop the walk, and the picture is still taken.
        complained = complaints;
        ADD_FAILURE() << "The app complained by " << screen;
    }
    window.Offer(screen);
}

void AccountWalk::SignedOut(const Press& press, const std::string& pass) {
    press("SignIn");
    // The walk waits for a control that shows which form is up; this one is also the next to be
    // pressed.
    window.Await("ForgotPassword");
    Look(pass + "-sign-in");
    press("ForgotPassword");
    window.Await("ResetEmail");
    Look(pass + "-reset-password");
    Back();
    press("NewAccount");
    window.Await("RetypePassword");
    Look(pass + "-new-account");
    Back();
    Common(press, pass);
}

void AccountWalk::Common(const Press& press, const std::string& pass) {
    // The rules from the bar's corner, which the keys enter from the menu's top row.
    press("NavRules");
    window.Await("Close");
    Look(pass + "-rules-from-the-bar");
    // Closes the rules again, since News is reached from the menu and not from the rules.
    press("Close");
    press("News");
    window.Await("Tile");
    Look(pass + "-news");
    press("Tile");
    window.Await("ClosePage");
    Look(pass + "-news-page");
    press("ClosePage");
    // The notice is opened from the list of tiles, so the news page has to be closed first. Its Ok
    // leads back to that list, and the Close after it leaves the news.
    press("Notice");
    window.Await("Ok");
    Look(pass + "-notice");
    press("Ok");
    press("Close");
    press("Feedback");
    window.Await("Cancel");
    Look(pass + "-feedback");
    Back();
    press("Options");
    press("Licence");
    // Await also returns where the control stands, which the check of its position below needs.
    const engine::Vector2 close = window.Await("Close");
    Look(pass + "-licence");
    // Alone, the licence's Back button stands in the middle.
    EXPECT_NEAR(close.x, window.display.Size().x / 2.0F, 2);
    // Once out of the licence and once out of the options, so that the caller is on the main menu
    // again.
    Back();
    Back();
}

void AccountWalk::SignedIn(const Press& press, const std::string& pass) {
    press("NavFriends");
    window.Await("AddFriend");
    // The server's one friend has not played the game yet: their row offers to invite them to it, and asks first.
    window.Await("InviteToPlay");
    Look(pass + "-friends");
    // Removing a friend asks first, and keeping them leaves the list as it was.
    press("Remove");
    window.Await("Keep");
    Look(pass + "-remove-friend");
    // Answering Keep leaves the friend in place, which the next step depends on: InviteToPlay
    // stands in that friend's row.
    press("Keep");
    window.Await("AddFriend");
    press("InviteToPlay");
    window.Await("SendInvite");
    Look(pass + "-invite-to-game");
    press("NotNow");
    window.Await("AddFriend");
    press("AddFriend");
    window.Await("FriendName");
    Look(pass + "-add-friend");
    // The first leaves the form for the friend list, the second leaves the list for the main menu.
    Back();
    Back();
    press("Multiplayer");
    press("FriendGame");
    window.Await("Slot1");
    Look(pass + "-play-with-friends");
    // Goes back one level only, to the menu that holds the Lobby button.
    Back();
    press("Lobby");
    window.Await("CreateGame");
    Look(pass + "-lobby");
    // The lobby's chat, on the lobby session, and its casual queue, on the game service, over the lobby.
    press("ChatToggle");
    window.Await("ChatInput");
    Look(pass + "-lobby-chat");
    // The same control closes the chat, which would otherwise still be open in the casual queue's
    // picture.
    press("ChatToggle");
    press("CasualQueue");
    window.Await("JoinCasual");
    Look(pass + "-casual-queue");
    press("Back");
    window.Await("CreateGame");
    // The lobby's Back leads along its own way back, to the main menu.
    press("Back");
    window.Await("Multiplayer");
    // Runs in the middle of the walk, because it begins and ends on the main menu; the options are
    // opened anew after it.
    Common(press, pass);
    // The signed-in options: the tray and changing the password.
    press("Options");
    press("Tray");
    window.Await("Tray1");
    Look(pass + "-tray");
    Back();
    press("ChangePassword");
    window.Await("OldPassword");
    Look(pass + "-change-password");
    Back();
    Back();
    press("SignOut");
    window.Await("Stay");
    Look(pass + "-sign-out");
    // The pass name decides here, so the keyboard walk has to be called "keys" for this check to
    // run.
    if (pass == "keys") {
        // Above a question the bar is as dead to the keys as to a tap.
        for (const char* key : {"Up", "Up", "Right"}) window.display.PressKey(key);
        window.WaitUntilStill();
        EXPECT_THAT(window.Focused(), ::testing::Not(::testing::StartsWith("Nav")));
    }
    // Declines the question, so the player is still signed in for whatever follows.
    press("Stay");
}

void AccountWalk::LockedGame(const Press& press, const std::string& pass) {
    press("Multiplayer");
    press("Lobby");
    // The Join button carries the locked game's own id, which the server printed at its start. If
    // it printed none, at() throws and the walk ends here.
    const std::string join = "Join-" + window.server.printed.at("locked");
    window.Await(join);
    press(join);
    window.Await("GamePassword");
    window.WaitUntilStill();
    Look(pass + "-game-password");
    // No password is entered: the walk only looks at the question, then goes back by way of the
    // lobby.
    press("Back");
    window.Await("CreateGame");
    press("Back");
    window.Await("Multiplayer");
}

void AccountWalk::Leaderboards(const Scoreboards& service, const Press& press, const std::string& pass) {
    // The service keeps its requests from the start, so the number so far marks where the dialog's
    // own begin.
    const std::size_t asked = service.Requests().size();
    press("Rankings");
    press("Leaderboards");
    window.Await("Back");
    window.WaitUntilStill();
    Look(pass + "-leaderboards");
    // Every board answered: a board that did not would have put the failure's message in the dialog's place.
    EXPECT_FALSE(window.PointOf("Confirm")) << boost::json::serialize(window.Screen());
    // The dialog asked for the game's board and for the player's friends on it, whose rows it shows.
    std::vector<std::string> targets;
    for (const ReceivedRequest& request : service.Requests()) targets.push_back(request.target);
    // Drops what was asked before the dialog opened: with 3 earlier requests out of 8, the last 5
    // are left. The cast is there because iterators move by a signed distance.
    targets.erase(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(asked));
    EXPECT_THAT(targets, ::testing::Contains(::testing::HasSubstr("/v1/plon/")));
    EXPECT_THAT(targets, ::testing::Contains(::testing::HasSubstr("&friends=")));
    // Its Back leads to the rankings, and theirs home.
    press("Back");
    window.Await("Challenges");
    press("Back");
    window.Await("Multiplayer");
}

void AccountWalk::Notification(HeldNotifications& notifications, const std::string& account, const Press& press,
                               const std::string& pass) {
    window.Await("Multiplayer");
    // Pushed once the menus are up, so that the next poll brings it.
    notifications.Push(account, HeldNotifications::ResignedGame("Tamsin Oakhollow-Brightwater"));
    try {
        // Await throws if the pop-up does not come. The failure then records what the service was
        // asked and with which token, and the app's output, before the exception goes on and ends
        // the walk.
        window.Await("Ok");
    } catch (...) {
        ADD_FAILURE() << notifications.Heard() << window.player->Output();
        throw;
    }
    window.WaitUntilStill();
    Look(pass + "-notification");
    press("Ok");
    window.Await("Multiplayer");
    window.WaitUntilStill();
    // Checked only once the screen is still, so that a pop-up on its way out does not count as one
    // that stayed.
    EXPECT_FALSE(window.PointOf("Ok")) << boost::json::serialize(window.Screen());
    std::vector<std::string> targets;
    for (const ReceivedRequest& request : notifications.Requests()) targets.push_back(request.target);
    // The whole target must match. The app's acknowledgement is what takes the notice off the
    // service's list; without it the next poll would bring the notice again.
    EXPECT_THAT(targets, ::testing::Contains(std::string("/notifications/v1/ack?notificationID=") +
                                             HeldNotifications::NoticeID + "&client=edition"));
}

void WalkThePlatformLobby(EditionWindow& window, const Press& press, const See& see) {
    press("ToLobby");
    see("02-playden-lobby", "FindGame");
    press("FindGame");
    see("02-playden-find-game", "CreateGame");
    press("CreateGame");
    see("02-playden-create-game", "Create");
    // The way back takes no pictures and only awaits a control of each screen: CreateGame for the
    // list of games, FindGame for the lobby and Companions for the landing.
    press("Back");
    window.Await("CreateGame");
    press("Back");
    window.Await("FindGame");
    press("ToLanding");
    window.Await("Companions");
}

}  // namespace kvr::testing
