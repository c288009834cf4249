/*
 * Runs the game-list command, the play queue and the queue widgets against a local HTTPS server,
 * and checks the requests sent, the state kept and what the player sees. The server passes each
 * request to the fixture's answer function, which a test replaces to script the service. Launch
 * points the configured addresses at that server and signs in a token and an account, so it comes
 * first in each test. Tests then run a command to its end or step frames until a condition holds,
 * and read the server's recorded requests, the queue or the stored preferences.
 */
#include <filesystem>

#include "app/localization/init_localization.h"
#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/localization/localization_lookup.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "engine/types/type_registry.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "online/matchmaking/play_queue.h"
#include "online/matchmaking/queue_widgets.h"
#include "online/matchmaking/reconnectable_games.h"
#include "online/platform/platform_provider.h"
#include "support/engine/http_server.h"
#include "support/logged.h"
#include "support/online/online_test.h"
#include "support/source_folder.h"

namespace kvr::online {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Also serves as an account id where a test needs one, as in the active game's state below.
constexpr const char* Game2 = "00000000-0000-0000-0000-000000000002";

class GameService : public OnlineTest {
protected:
    // Token and account are set separately with the same id. Requests carry the token, while the
    // processed results belong to the account, so a test can clear the account and still send
    // signed requests.
    void LaunchWith(const std::string& config) {
        LaunchOnline(config, authority.Trusted());
        core::PlatformToken token;
        token.AccountID = "00000000-0000-0000-0000-000000000009";
        token.Username = "ana";
        token.Signature = "signed";
        PlatformProvider::SetToken(std::make_shared<const core::PlatformToken>(token));
        net::AccountProvider::Find()->Initialize(
            {.Username = "ana", .AccountID = core::AccountID(std::string_view(*token.AccountID))});
    }
    /// Every address of the services points here.
    void Launch() { LaunchWith("GameURL = " + server.Url() + "\nMatchmakingURL = " + server.Url("/mm/")); }

    // Called on the server's thread for each request, so a test should replace it only while no
    // request is under way.
    std::function<HttpAnswer(const ReceivedRequest&)> answer = [](const ReceivedRequest&) { return HttpAnswer{}; };
    TestAuthority authority;
    // Declared last because its initialiser uses authority and its handler calls answer. Members
    // are destroyed in reverse order, so the server goes before the function it calls.
    HttpServer server{[this](const ReceivedRequest& request) { return answer(request); }, ServerTls{authority.Issue()}};
};

TEST_F(GameService, ListsReconnectableGamesAndForgetsTheResultsOfGamesThatAreGone) {
    Launch();
    auto& processed = app::Prefs::Get().ProcessedGameResults;
    // The stored ids are separated by commas, here with an empty entry and Game2 twice. The
    // service lists Game2 alone, so the ids ending in 1 and 3, the empty entry and the repeat all
    // go, which leaves a single Game2.
    processed.Set(std::string("00000000-0000-0000-0000-000000000001,,") + Game2 + "," + Game2 +
                  ",00000000-0000-0000-0000-000000000003");
    answer = [](const ReceivedRequest&) {
        return HttpAnswer{.body = std::string(R"([{"gameID":")") + Game2 + R"(","turnNumber":4}])"};
    };
    const auto listing = std::make_shared<GetReconnectableGames>("plon");
    ASSERT_TRUE(RunToEnd(listing));
    ASSERT_EQ(listing->Games()->size(), 1);
    EXPECT_EQ(listing->Games()->at(0).turnNumber, 4);
    EXPECT_TRUE(listing->Answered());
    EXPECT_EQ(processed.Get(), Game2);

    const ReceivedRequest request = server.Requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/getgames?client=plon");
    EXPECT_EQ(request.headers.Find("kvr_platform_token"), PlatformProvider::TokenString());
}

TEST_F(GameService, ListsNoGamesWithoutAnAnswerAndKeepsTheProcessedResults) {
    Launch();
    auto& processed = app::Prefs::Get().ProcessedGameResults;
    processed.Set("00000000-0000-0000-0000-000000000001");
    // The bodies of the first and last rows would read as an empty list, so there the status or
    // the broken connection alone must make the reply count as no answer.
    const std::pair<const char*, HttpAnswer> answers[] = {
        {"an error", HttpAnswer{.status = 500, .body = "[]"}},
        {"a body that does not read", HttpAnswer{.body = R"("not a list")"}},
        {"a cut", HttpAnswer{.body = "[]", .cutAfter = 0}},
    };
    for (const auto& [name, reply] : answers) {
        answer = [reply](const ReceivedRequest&) { return reply; };
        const auto listing = std::make_shared<GetReconnectableGames>("plon");
        ASSERT_TRUE(RunToEnd(listing)) << name;
        EXPECT_THAT(*listing->Games(), IsEmpty()) << name;
        // The command succeeds with an empty list either way; Answered is what tells a failed
        // request from a service that really lists no games. Clearing the processed ids here would
        // forget results of games that may still exist.
        EXPECT_FALSE(listing->Answered()) << name;
        EXPECT_TRUE(listing->Status().Succeeded()) << name;
        EXPECT_EQ(processed.Get(), "00000000-0000-0000-0000-000000000001") << name;
    }

    // The three rows above made one request each. Offline the command still ends with an empty
    // list but sends nothing, so the server's count stays at 3.
    device->reachability = engine::NetworkReachability::NotReachable;
    const auto offline = std::make_shared<GetReconnectableGames>("plon");
    ASSERT_TRUE(RunToEnd(offline));
    EXPECT_THAT(*offline->Games(), IsEmpty());
    EXPECT_EQ(server.Requests().size(), 3);
}

TEST_F(GameService, SignedOutTheListStillComesAndTheProcessedResultsWaitForTheNextSignedInList) {
    Launch();
    auto& processed = app::Prefs::Get().ProcessedGameResults;
    processed.Set(std::string("00000000-0000-0000-0000-000000000001,") + Game2);
    answer = [](const ReceivedRequest&) {
        return HttpAnswer{.body = std::string(R"([{"gameID":")") + Game2 + R"(","turnNumber":4}])"};
    };
    // The token outlasts the session's account: the results, which are the account's, cannot be read meanwhile.
    net::AccountProvider::Find()->Clear();
    const auto signedOut = std::make_shared<GetReconnectableGames>("plon");
    ASSERT_TRUE(RunToEnd(signedOut));
    EXPECT_TRUE(signedOut->Status().Succeeded());
    EXPECT_TRUE(signedOut->Answered());
    ASSERT_EQ(signedOut->Games()->size(), 1);

    // Signing in with the same account id brings its stored results back unchanged. Both ids are
    // still there, which shows that the signed-out listing removed nothing; the next listing drops
    // the one ending in 1.
    net::AccountProvider::Find()->Initialize(
        {.Username = "ana", .AccountID = core::AccountID(std::string_view("00000000-0000-0000-0000-000000000009"))});
    EXPECT_EQ(processed.Get(), std::string("00000000-0000-0000-0000-000000000001,") + Game2);
    const auto signedIn = std::make_shared<GetReconnectableGames>("plon");
    ASSERT_TRUE(RunToEnd(signedIn));
    EXPECT_EQ(processed.Get(), Game2);
}

TEST_F(GameService, RecordsAJoinedQueueAtOnceAndALeftOneWhenTheServiceAgrees) {
    // Scripted by the request's number, once: the server's thread reads the script while the test goes on.
    answer = [count = std::make_shared<std::atomic<int>>(0)](const ReceivedRequest&) {
        // The number is taken and raised in one atomic step, starting from 0. Request 0 is the
        // join, 1 the leave that is refused with 503, 2 the leave that is accepted, 3 the refresh
        // that finds the player in the queue, and 4 the refresh that does not. A further request
        // in the test would shift these numbers.
        switch ((*count)++) {
            case 1:
                return HttpAnswer{.status = 503};
            case 3:
                return HttpAnswer{.body = "In Queue"};
            default:
                return HttpAnswer{};
        }
    };
    Launch();
    const auto queue = Add<PlayQueue>();
    int updates = 0;
    queue->OnQueueUpdated.Add(queue.Get(), std::function<void()>([&] { ++updates; }));

    queue->RequestQueueMatch(std::nullopt, QueueName::PBMTwoPlayer, {});
    // Checked with no frame in between, so the queue is recorded before any answer could be
    // handled.
    EXPECT_TRUE(queue->ContainsQueue("PBMTwoPlayer"));
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    ReceivedRequest request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/mm/addparticipant");
    EXPECT_EQ(request.headers.Find("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(request.headers.Find("kvr_platform_token"), PlatformProvider::TokenString());
    // The platform's name depends on the machine that runs the test, so the expected body is put
    // together here.
    EXPECT_EQ(request.body, R"({"queueName":"PBMTwoPlayer","clientVersion":"0.0.0.0","clientPlatform":")" +
                                engine::Application::PlatformName() + R"("})");

    queue->RequestLeaveQueue("PBMTwoPlayer");
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
    // The server has the request, but its 503 may not have been handled yet. Half a second of
    // frames gives a wrong removal time to show.
    StepFor(0.5F);
    EXPECT_TRUE(queue->ContainsQueue("PBMTwoPlayer"));

    queue->RequestLeaveQueue("PBMTwoPlayer");
    ASSERT_TRUE(WaitFor([&] { return !queue->ContainsQueue("PBMTwoPlayer"); }));
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests().at(2).target, "/mm/removeparticipant");
    // Leaving sends the bare queue name, unlike the JSON object sent for joining.
    EXPECT_EQ(server.Requests().at(2).body, "PBMTwoPlayer");
    // One update for the join and one for the accepted leave; the refused leave changed nothing
    // and announced nothing.
    EXPECT_EQ(updates, 2);

    // Joining and leaving do not count as having read the player's queues from the service; the
    // refresh below does.
    EXPECT_FALSE(queue->Initialized());
    ASSERT_TRUE(RunToEnd(std::make_shared<engine::Routine>(queue->RefreshQueueList())));
    EXPECT_EQ(server.Requests().at(3).body, "PBMTwoPlayer");
    EXPECT_TRUE(queue->ContainsQueue("PBMTwoPlayer"));
    EXPECT_TRUE(queue->Initialized());
    EXPECT_EQ(updates, 3);

    // Any other answer says that the player is not in the queue.
    ASSERT_TRUE(RunToEnd(std::make_shared<engine::Routine>(queue->RefreshQueueList())));
    EXPECT_EQ(server.Requests().at(4).target, "/mm/isinqueue");
    EXPECT_FALSE(queue->ContainsQueue("PBMTwoPlayer"));
    EXPECT_EQ(updates, 4);
}

TEST_F(GameService, ForgetsAJoinedQueueThatTheServiceRefuses) {
    answer = [](const ReceivedRequest&) { return HttpAnswer{.status = 503}; };
    Launch();
    const auto queue = Add<PlayQueue>();
    int updates = 0;
    queue->OnQueueUpdated.Add(queue.Get(), std::function<void()>([&] { ++updates; }));
    queue->RequestQueueMatch(std::nullopt, QueueName::PBMTwoPlayer, {});
    EXPECT_TRUE(queue->ContainsQueue("PBMTwoPlayer"));
    ASSERT_TRUE(WaitFor([&] { return !queue->ContainsQueue("PBMTwoPlayer"); }));
    // One update for entering at once and one for taking it back after the 503, so listeners hear
    // of both changes.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Logged::Take("did not take the player into PBMTwoPlayer"), 1);
}

TEST_F(GameService, JoinsNoQueueWithoutAMatchmakingService) {
    Launch();
    // Replaces the address that Launch configured, and has to come before the first queue call.
    app::Prefs::Get().MatchmakingURL.SetWithoutSave("");
    const auto queue = Add<PlayQueue>();
    queue->RequestQueueMatch(std::nullopt, QueueName::TambleOneVsOne, {});
    queue->RequestLeaveQueue("TambleOneVsOne");
    ASSERT_TRUE(RunToEnd(std::make_shared<engine::Routine>(queue->RefreshQueueList())));
    // Gives a request sent by mistake time to reach the server before its list is checked.
    StepFor(0.5F);
    EXPECT_THAT(queue->Queues(), IsEmpty());
    // A refresh that asked no service does not mark the queues as read.
    EXPECT_FALSE(queue->Initialized());
    EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST_F(GameService, ActsOnEachPlayByMailAnnouncementOnce) {
    Launch();
    const auto queue = Add<PlayQueue>();
    net::PBMTurnReady turn;
    turn.GameID = core::GameID(std::string_view(Game2));
    turn.TurnNumber = 3;
    net::PBMMatchFound found;
    found.GameID = turn.GameID;
    EXPECT_TRUE(queue->ReceivedPBMTurnReady(turn));
    EXPECT_FALSE(queue->ReceivedPBMTurnReady(turn));
    // Turns and matches are remembered separately: the turn announced for this game does not use
    // up its match announcement.
    EXPECT_TRUE(queue->ReceivedPBMMatchFound(found));
    EXPECT_FALSE(queue->ReceivedPBMMatchFound(found));
    // After the reset the game's match counts as new again, while turn 3 stays known and is still
    // turned down.
    queue->ResetTurnPlayed(*turn.GameID);
    EXPECT_TRUE(queue->ReceivedPBMMatchFound(found));
    EXPECT_FALSE(queue->ReceivedPBMTurnReady(turn));
}

TEST_F(GameService, ShowsAQueuesWidgetExactlyWhileThePlayerIsInIt) {
    Launch();
    const auto queue = Add<PlayQueue>();
    const auto widget = NewObject("Widget")->AddComponent<RankedQueueDisabler>();
    widget->queueName = "PBMThreePlayer";
    // The widget takes its first state within a frame. The changes after that reach it at once, so
    // no frame is stepped before those checks.
    Step();
    EXPECT_FALSE(widget->sceneObject().ActiveSelf());
    queue->AddToQueues("PBMThreePlayer");
    EXPECT_TRUE(widget->sceneObject().ActiveSelf());
    // Replaces the whole list instead of adding to it, so PBMThreePlayer is gone and its widget
    // hides.
    queue->SetupQueueList({"PBMTwoPlayer"});
    EXPECT_FALSE(widget->sceneObject().ActiveSelf());
    EXPECT_TRUE(QueueNameUtil::IsPvP(QueueName::TambleOneVsOne));
    EXPECT_FALSE(QueueNameUtil::IsPvP(QueueName::TambleCasualOneVsOne));
    // No queue at all counts as not PvP.
    EXPECT_FALSE(QueueNameUtil::IsPvP(std::optional<QueueName>()));
}

TEST_F(GameService, TheQueuePopUpSaysHowTheRequestWentInEveryLanguage) {
    Launch();
    const engine::Ref<engine::SceneObject> holder = NewObject("Queue pop-up");
    const auto popup = holder->AddComponent<QueuePopup>();
    popup->title = NewObject("Title")->AddComponent<engine::RichLabel>();
    int languages = 0;
    for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "assets/Localization")) {
        ++languages;
        const auto texts = std::make_shared<core::LocalizationLookup>();
        texts->SetPairs(app::ParseLocalizationText(engine::Files::ReadAll(file.path())));
        // Must be set before the pop-up writes its title, which is compared with this language's
        // text.
        core::L::SetLocalizer(texts);
        const struct {
            std::function<void()> tell;
            std::string key;
        } rows[] = {
            {[&] { popup->QueueLeft(); }, "playonline.leftQueue"},
            {[&] { popup->QueueFailed("the queue is full"); }, "playonline.queueFailed"},
            {[&] { popup->QueueSuccessful(90); }, "playonline.enteredQueue"},
        };
        for (const auto& [tell, key] : rows) {
            // Keeps the text of the row before from passing for this one's.
            popup->title->text.clear();
            tell();
            // The comparison below calls LT itself, so it cannot show on its own that the language
            // has the key.
            EXPECT_TRUE(core::L::Has(key)) << file.path().filename() << " " << key;
            EXPECT_EQ(popup->title->text, core::L::LT(key)) << file.path().filename() << " " << key;
        }
    }
    // Keeps the loop from passing on an empty or incomplete folder. Adding a language means
    // raising this number.
    EXPECT_EQ(languages, 5);
}

// Bare screens to come from and go on to; lookups tell them apart by type alone.
struct Home : ui::DefaultDialogRenderer {};
struct Queues : ui::DialogRenderer {};

TEST_F(GameService, GoingBackFromAMenuReachedFromTheQueuePopUpPassesOverIt) {
    Launch();
    // Comes before Build, whose JSON names both types as components.
    engine::Types::Register<Home, Queues>();
    Build(R"({"use": "templates/event_system"})");
    // Each screen names its own child fader as its animator: Home for the first, Told for the
    // pop-up and List for Queues.
    Build(R"({"use": "widgets/screen", "children": [
        {"tag": "FastFind", "Home": {"animator": "Home"}, "children": [{"name": "Home", "use": "widgets/fader"}]},
        {"tag": "FastFind", "QueuePopup": {"animator": "Told"}, "children": [{"name": "Told", "use": "widgets/fader"}]},
        {"tag": "FastFind", "Queues": {"animator": "List"}, "children": [{"name": "List", "use": "widgets/fader"}]},
        {"use": "templates/ui/click_shield"}]})");
    const auto home = core::Finder::FindOrThrow<Home>();
    Start(home->Show());
    StepFor(1);
    home->Goto<QueuePopup>();
    StepFor(1);
    core::Finder::FindOrThrow<QueuePopup>()->Goto<Queues>();
    StepFor(1);
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<Queues>());
    // The way here was Home, QueuePopup, Queues. One step back must end at Home, not at the pop-up
    // in between.
    core::Finder::FindOrThrow<Queues>()->GoBack();
    StepFor(1);
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<Home>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<QueuePopup>());
}

TEST_F(GameService, ReadsAnActiveGamesStateAndItsPlayersRecentTurns) {
    Launch();
    const auto state = net::JSON::TryDeserialize<ActiveGameState>(
        std::string(R"({"gameID":")") + Game2 + R"(","players":[{"accountID":")" + Game2 +
        R"(","username":"ana"}],"lastMove":1700000000000,"options":{"sceneName":"Table"},)"
        R"("gameState":{"name":"SerializedGameState","value":{"gameOptions":{"a":"b"}}},)"
        R"("previousTurnDisplayActions":{")" +
        Game2 + R"(":[{"name":"PBMTurnFinished","value":{"gameID":")" + Game2 + R"("}}]}})");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->players.at(0).username, "ana");
    // Too large for 32 bits, so the field has to hold a 64-bit number.
    EXPECT_EQ(state->lastMove, 1'700'000'000'000);
    EXPECT_EQ(state->options.at("sceneName"), "Table");
    ASSERT_TRUE(state->gameState);
    EXPECT_EQ(state->gameState->GameOptions.at("a"), "b");
    // The JSON object's keys are texts, and the map's are account ids, so the lookup also shows
    // that keys are parsed.
    const auto& actions = state->previousTurnDisplayActions.at(core::AccountID(std::string_view(Game2)));
    ASSERT_EQ(actions.size(), 1);
    // The entry's name chooses the message type to create, and the cast checks that choice.
    EXPECT_TRUE(std::dynamic_pointer_cast<PBMTurnFinished>(actions.at(0)));

    // The arguments go by position, so the checks below show that names, minutes and game type
    // reach their own fields.
    const ReconnectData data(*state->gameID, true, state->currentlyWaitingOnPlayer, 12, "PBM", state->players, {});
    EXPECT_EQ(data.names.at(0).username, "ana");
    EXPECT_EQ(data.minutesSinceLastPlay, 12);
    EXPECT_EQ(data.gameType, "PBM");
    // A message with nothing filled in must still give a command that runs to its end.
    EXPECT_TRUE(RunToEnd(MatchQueuePlayerEnteredCommand::FromMessage({})));
}

}  // namespace
}  // namespace kvr::online
