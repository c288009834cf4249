/*
 * Plays the ways out of a running match against a loopback game service and a scripted session:
 * the jump to the next waiting game, the back button, the resignation dialog and a notification's
 * link. The fixture starts the app, logs the account in, enters the playmat and configures a
 * play-by-mail match. Tests then press a button or run a command and poll with WaitFor until the
 * scenes, requests or recorded calls show the outcome. The match model and the recording provider
 * live on an object that survives scene changes, so they can be read after a jump.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/navigation/menu_navigation.h"
#include "match/register_types.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/notifications/notifications.h"
#include "online/matchmaking/play_queue.h"
#include "playmat/exit/match_exit.h"
#include "playmat/register_types.h"
#include "support/engine/http_server.h"
#include "support/engine/test_authority.h"
#include "support/logged.h"
#include "support/match/recording_menus.h"
#include "support/net/session_test.h"
#include "support/online/online_test.h"

namespace kvr::playmat {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Records the matches it is asked to start instead of starting them.
class RecordingOfflineProvider : public match::WuxOfflineMatchProvider {
public:
    // Names the base type, so that a lookup for the offline provider can find this one in its
    // place.
    static void Describe(engine::Type<RecordingOfflineProvider>& type) { type.Base<match::WuxOfflineMatchProvider>(); }

    // Doesn't call the base, so no match begins and a test can inspect the data the match would
    // have started with.
    void CreateMatch(std::shared_ptr<app::MatchInitData> matchInitData) override { started.push_back(matchInitData); }

    std::vector<std::shared_ptr<app::MatchInitData>> started;
};

/// Keeps every change of scene waiting for its answer.
struct SceneChangeHolder final : engine::Tracked, core::IRequestHandler<app::SceneChangeRequest> {
    // Yields every frame rather than blocking, so the rest of the engine runs on while the request
    // stays unanswered.
    engine::Routine Handle(std::shared_ptr<app::SceneChangeRequest> /*request*/) override {
        while (true) co_yield engine::NextFrame;
    }
};

/// A play-by-mail playmat in the app shell, with the game service on loopback and a scripted game server.
class NextGameTest : public OnlineTest {
protected:
    // The order matters: types are registered and the scene file is written before the app
    // launches, and the type scan comes before the login message is parsed by name.
    NextGameTest() {
        match::RegisterTypes();
        playmat::RegisterTypes();
        engine::Types::Register<RecordingOfflineProvider>();
        WriteAsset("scenes/Playmat.json", R"({"children": [{"use": "templates/pools"}, {"name": "Board"}]})");
        LaunchOnline("GameURL = " + http.Url(), authority.Trusted());
        net::ReflectionTypeInitializer::Initialize();
        session->login = net::JSON::Deserialize<net::AuthenticationSuccessful>(Envelope(
            "AuthenticationSuccessful", R"({"account": {"username": "ana", "accountID": #1, "attributes": []}})"));
        net::SessionProvider::Find()->Initialize(session);
        net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = me});

        const engine::Ref<engine::SceneObject> keeper = NewObject("Keeper");
        // Without this the model and the provider would go with the first change of scene, and the
        // references the tests hold would point at destroyed objects.
        keeper->KeepAcrossScenes();
        model = keeper->AddComponent<match::MatchModel>();
        offline = keeper->AddComponent<RecordingOfflineProvider>();
        keeper->AddComponent<NextGameProvider>();
        Step();
        EXPECT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Playmat)));
        model->ConfigureMatch(current, net::MatchType::PBM);
    }

    // Lists three games: the one being played and `waiting`, both on this player's turn, and one
    // on the opponent's turn. Just `waiting` is left as a target, which is why the button counts
    // 1.
    std::string Listing() const {
        const auto game = [](const core::GameID& id, const core::AccountID& turn) {
            return R"({"gameID":")" + id.ToString() + R"(","activePlayer":")" + turn.ToString() + R"("})";
        };
        return "[" + game(current, me) + "," + game(waiting, me) + "," + game(core::GameID::New(), other) + "]";
    }

    std::string State(const core::GameID& id) const {
        return R"({"gameID":")" + id.ToString() + R"(","players":[{"accountID":")" + me.ToString() +
               R"(","username":"ana"},{"accountID":")" + other.ToString() +
               R"(","username":"bo"}],"options":{"sceneName":"Playmat"},"gameState":{}})";
    }

    const core::AccountID me = core::AccountID(GuidText(1));
    const core::AccountID other = core::AccountID::New();
    const core::GameID current = core::GameID::New();
    const core::GameID waiting = core::GameID::New();
    // Members are built in the order they are declared. The authority has to come before the
    // server, which takes its certificate from it, and `listed`, `listing` and the identifiers
    // come before it because its handler reads them.
    TestAuthority authority;
    /// When set, the listing's answer instead of `Listing`.
    std::optional<HttpAnswer> listed;
    // Guards `listed`, which the tests change while the server may be answering.
    std::mutex listing;
    HttpServer http{[this](const ReceivedRequest& request) {
                        if (request.target.starts_with("/getgames")) {
                            const std::lock_guard lock(listing);
                            return listed.value_or(HttpAnswer{.body = Listing()});
                        }
                        if (request.target == "/gamestate?gameID=" + waiting.ToString())
                            return HttpAnswer{.body = State(waiting)};
                        // Any other request is refused, including one for the state of a game
                        // other than `waiting`, so a jump to the wrong game can't succeed.
                        return HttpAnswer{.status = 404};
                    },
                    ServerTls{authority.Issue()}};
    std::shared_ptr<ScriptedSession> session = std::make_shared<ScriptedSession>();
    engine::Ref<match::MatchModel> model;
    engine::Ref<RecordingOfflineProvider> offline;
};

TEST_F(NextGameTest, TheClickGivesTheTurnBackAndEntersTheWaitingGameThroughTheMenus) {
    const auto button = NewObject("NextGame")->AddComponent<PlaymatNextGameButton>();
    // The target is known only once the listing has been answered, so the test waits for it before
    // clicking.
    ASSERT_TRUE(WaitFor([&] { return button->Next().has_value(); }));
    EXPECT_EQ(button->Next()->gameID, waiting);

    // Drops what was written before the click, so that the count below covers the click alone.
    session->written.clear();
    button->GotoNextGameProvider();
    ASSERT_EQ(session->written.size(), 1);
    EXPECT_THAT(session->written[0], HasSubstr(R"("name":"CancelPBMTurn")"));
    EXPECT_THAT(session->written[0], HasSubstr(current.ToString()));
    // Checked without a step in between: the click itself marks the rejoin, before any scene has
    // changed.
    EXPECT_TRUE(model->ExpectingRejoin);

    std::vector<std::string> scenes;
    // Starts at a value no time scale has, so a scale that was never sampled can't pass for normal
    // speed.
    float scaleInTheNextGame = -1;
    ASSERT_TRUE(WaitFor([&] {
        const std::string active = engine::Scenes::ActiveName();
        // A name is added just when it differs from the last one, so many polls within one scene
        // leave a single entry and the whole jump leaves three.
        if (scenes.empty() || scenes.back() != active) scenes.push_back(active);
        // Sampled in the very poll that finds the match started, because a later look could miss
        // that the game began frozen.
        if (!offline->started.empty()) scaleInTheNextGame = engine::Time::Scale();
        return !offline->started.empty();
    }));
    EXPECT_EQ(scaleInTheNextGame, 1) << "the next game starts frozen";
    EXPECT_THAT(scenes, ElementsAre(app::SceneNames::Playmat, app::SceneNames::Menus, app::SceneNames::Playmat));
    EXPECT_EQ(http.Requests().back().target, "/gamestate?gameID=" + waiting.ToString());
    ASSERT_EQ(offline->started.size(), 1);
    EXPECT_EQ(offline->started[0]->gameID, waiting);
    EXPECT_EQ(model->GameID, waiting);
    EXPECT_FALSE(model->ExpectingRejoin) << "the play-turn command took the rejoin";
    Step(3);
    EXPECT_EQ(engine::Time::Scale(), 1);

    // A jump that never gets out of the playmat is given up after 10 seconds, and the game goes on at normal speed.
    const auto again = NewObject("NextGame")->AddComponent<PlaymatNextGameButton>();
    ASSERT_TRUE(WaitFor([&] { return again->Next().has_value(); }));
    SceneChangeHolder holder;
    core::Finder::FindOrThrow<app::SceneChangeEndorser>()->Subscribe(holder);
    again->GotoNextGameProvider();
    // Nine and then two more seconds fall on either side of the ten-second limit. The scale is 0
    // during the jump, so the limit has to be counted in unscaled time, or it would never be
    // reached.
    StepFor(9);
    EXPECT_EQ(engine::Time::Scale(), 0) << "the jump is still under way";
    StepFor(2);
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Playmat);
}

TEST_F(NextGameTest, TheBackButtonLeavesForTheMenusOnceHoweverOftenItIsPressed) {
    const auto button = NewObject("Back")->AddComponent<PlaymatBackButton>();
    Step();
    ASSERT_TRUE(button->sceneObject().ActiveSelf()) << "shown in an online match";
    int changes = 0;
    std::string last = engine::Scenes::ActiveName();
    // Both presses come before any frame runs, so the second arrives while the first is still
    // being carried out.
    button->Back();
    button->Back();
    ASSERT_TRUE(WaitFor([&] {
        if (engine::Scenes::ActiveName() != last) {
            last = engine::Scenes::ActiveName();
            ++changes;
        }
        return last == app::SceneNames::Menus;
    }));
    // Gives a second change, had one been queued, time to move the app on before the scene is
    // checked once more.
    Step(10);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
}

TEST_F(NextGameTest, AfterAResignationPlayByMailAndFriendMatchesGoOnToTheirGamesAndOthersToTheGameSelection) {
    const auto menus = std::make_shared<RecordingMenus>();
    match::MenuNavigation::SetNavigation(menus);
    for (const auto& [type, menu] :
         {std::pair{net::MatchType::PBM, "continue game"}, std::pair{net::MatchType::Friend, "continue game"},
          std::pair{net::MatchType::Solo, "game select"}, std::pair{net::MatchType::Tutorial, "game select"},
          std::pair{net::MatchType::PassAndPlay, "game select"}}) {
        // The first round starts in the playmat, but each round ends in the menus, so the later
        // ones have to go back first.
        if (engine::Scenes::ActiveName() != app::SceneNames::Playmat) {
            ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Playmat)));
        }
        model->MatchType = type;
        menus->menus.clear();
        // Calls GoToMenus on a new component without showing the dialog, as the choice of menu
        // depends on the match type alone.
        NewObject("Resigned")->AddComponent<HasResignedDialogRenderer>()->GoToMenus();
        ASSERT_TRUE(WaitFor([&] { return !menus->menus.empty(); })) << static_cast<int>(type);
        EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
        // Exactly one menu may be asked for. The list is emptied at the start of each round, so an
        // earlier round's entry can't satisfy it.
        EXPECT_THAT(menus->menus, ElementsAre(menu)) << static_cast<int>(type);
    }
    // The navigation is set for the whole program, so it is taken back before other tests run.
    match::MenuNavigation::SetNavigation(nullptr);
}

TEST_F(NextGameTest, InAnOfflineMatchTheBackButtonHides) {
    // Replaces the play-by-mail setup from the fixture before the button is created, so the button
    // sees an offline match from its first frame.
    model->ConfigureMatch(current, net::MatchType::Solo);
    const auto button = NewObject("Back")->AddComponent<PlaymatBackButton>();
    Step();
    EXPECT_FALSE(button->sceneObject().ActiveSelf());
}

TEST_F(NextGameTest, ANotificationsGoToGameAsksTheMenusToReconnectToThatGame) {
    // Notes which game is asked for, since the base class records menus by name and the name alone
    // wouldn't show that the right game was passed on.
    struct Reconnecting : RecordingMenus {
        commands::CommandPtr ReconnectTo(const core::GameID& game) override {
            games.push_back(game);
            return asked("reconnect");
        }
        std::vector<core::GameID> games;
    };
    const auto menus = std::make_shared<Reconnecting>();
    match::MenuNavigation::SetNavigation(menus);
    // The first run has no PlayQueue: the command fails, logs the missing object and must not
    // reach the menus. The second run differs only in having the queue.
    ASSERT_FALSE(RunToEnd(std::make_shared<MoveToPBMPlaymat>(waiting)));
    EXPECT_EQ(Logged::Take("Could not find PlayQueue"), 1);
    EXPECT_TRUE(menus->games.empty()) << "without the queue's record nothing goes on";
    Add<online::PlayQueue>();
    ASSERT_TRUE(RunToEnd(std::make_shared<MoveToPBMPlaymat>(waiting)));
    EXPECT_THAT(menus->games, ElementsAre(waiting));
    match::MenuNavigation::SetNavigation(nullptr);
}

/// A notifications source whose version the test moves.
struct MovedNotifications final : net::INotificationsSource {
    std::uint64_t Version() override { return version; }
    void Request() override {}
    bool Initialized() const override { return true; }
    // The list stays empty, so a new listing can be due to nothing but the changed version.
    const std::vector<net::NotificationPtr>& All() const override { return none; }
    void Acknowledge(const net::NotificationPtr&) override {}
    void AcknowledgeAll() override {}

    std::uint64_t version = 1;
    std::vector<net::NotificationPtr> none;
};

/// Keeps every listing it starts, so that a test can tell when they have all been answered.
class TrackedNextGame : public PlaymatNextGameButton {
public:
    // False as well when nothing has been started, so a test should first see a request go out and
    // then wait for this to turn false.
    bool Listing() const {
        return std::ranges::any_of(listings, [](const auto& listing) { return !listing->HasEnded(); });
    }

    std::vector<std::shared_ptr<online::GetReconnectableGames>> listings;

protected:
    std::shared_ptr<online::GetReconnectableGames> getReconnectableGames() override {
        // Returns the very object it stores, so the listing the button runs is the one the test
        // watches.
        return listings.emplace_back(PlaymatNextGameButton::getReconnectableGames());
    }
};

TEST_F(NextGameTest, EachNewNotificationsVersionListsTheGamesAgainAndOnlyAGoodListingChangesTheCount) {
    const auto source = std::make_shared<MovedNotifications>();
    core::Finder::FindOrThrow<net::Notifications>()->SetSource(source);
    const auto holder = Build(R"({"name": "NextGame", "children": [{"name": "Count", "RectTransform": {},
        "Canvas": {}, "Label": {}}]})");
    const auto button = holder->AddComponent<TrackedNextGame>();
    // The label is attached before the first frame, so that the first answer already has somewhere
    // to write its count.
    button->GameCount = holder->transform().Find("Count")->GetComponent<engine::Label>();
    // Moves the version until the button asks again.
    const auto askedAgain = [&] {
        const std::size_t before = http.Requests().size();
        return WaitFor([&] {
            ++source->version;
            return http.Requests().size() > before;
        });
    };
    ASSERT_TRUE(WaitFor([&] { return button->Next().has_value(); }));
    EXPECT_EQ(button->GameCount->Text(), "1");

    // A count asked while a listing still runs lists again all the same.
    const std::size_t before = http.Requests().size();
    button->UpdateCount();
    button->UpdateCount();
    // Waits for two more requests, so a second call that was swallowed because the first was still
    // running would time out here.
    ASSERT_TRUE(WaitFor([&] { return http.Requests().size() >= before + 2 && !button->Listing(); }));

    // Each of these games is on this player's turn and none is the current one, so all 10,000
    // count.
    std::string many = "[";
    for (int i = 0; i < 10000; ++i) {
        many += std::string(i ? "," : "") + R"({"gameID":")" + core::GameID::New().ToString() +
                R"(","activePlayer":")" + me.ToString() + R"("})";
    }
    many += "]";
    // The order of the rows carries meaning. The four bad answers must leave the "1" from the good
    // listing standing, then the large list replaces it, and an empty list clears the text instead
    // of writing "0".
    const struct {
        const char* name;
        HttpAnswer answer;
        const char* count;
    } rows[] = {
        {"no JSON", HttpAnswer{.body = "{oops"}, "1"},
        {"a truncated list", HttpAnswer{.body = Listing(), .cutAfter = 40}, "1"},
        {"a text for a list", HttpAnswer{.body = R"("games")"}, "1"},
        {"a refusal", HttpAnswer{.status = 500, .body = "[]"}, "1"},
        {"10,000 games", HttpAnswer{.body = many}, "10000"},
        {"an empty list", HttpAnswer{.body = "[]"}, ""},
    };
    for (const auto& row : rows) {
        {
            const std::lock_guard lock(listing);
            listed = row.answer;
        }
        ASSERT_TRUE(askedAgain()) << row.name;
        // A request that has arrived isn't an answer that has been used, so the count is read only
        // after every listing has ended.
        ASSERT_TRUE(WaitFor([&] { return !button->Listing(); })) << row.name;
        EXPECT_EQ(button->GameCount->Text(), row.count) << row.name;
        // Drops whatever the row's answer caused to be logged, so that it isn't carried into the
        // next row.
        Logged::TakeAll();
    }
    ASSERT_TRUE(button->Next());
    EXPECT_NE(button->Next()->gameID, waiting) << "the 10,000 games gave it another target, which an empty list keeps";
}

}  // namespace
}  // namespace kvr::playmat
