/*
 * Runs the commands that resign, save and quit, reload or leave a match on an error, and checks
 * what each asks of the match, the menus and the server. The fixture puts a model, a message queue
 * and a recording match into a scene, and starts a local HTTPS server whose reply a test can swap
 * while it runs. Commands are stepped to their end, and then the recorded JSON, the menu names,
 * the popups and the active scene are compared with what is expected. Other tests drive scene
 * components through their wait for a match, or compare control messages with their exact JSON.
 * Leaving a match destroys its scene objects, so whatever a test reads afterwards has to be held
 * outside them or kept across scenes.
 */
#include <gmock/gmock.h>

#include "app/scenes/scene_names.h"
#include "commands/blocks/leaves.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "match/consumer/game_message_queue.h"
#include "match/model/disable_on_non_resumable_match.h"
#include "match/model/game_ended.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "match/online/control_messages.h"
#include "match/online/game_chat_provider.h"
#include "match/online/match_control.h"
#include "match/register_types.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "net/records/pbm_messages.h"
#include "support/engine/http_server.h"
#include "support/match/match_server.h"
#include "support/match/online_match_test.h"
#include "support/match/recording_menus.h"
#include "support/online/online_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using net::MatchType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// What the match was asked to do; it outlives the match, which leaves with its scene.
struct Record {
    // JSON text of each message, in the order written, so that tests can compare whole messages as
    // strings.
    std::vector<std::string> written;
    int deletedSaves = 0;
    int leftWithoutResigning = 0;
};

/// A match that only records what is asked of it.
class RecordingMatch : public QuillanMatch {
public:
    static void Describe(engine::Type<RecordingMatch>& type) { type.Base<QuillanMatch>(); }

    // Serialises at once, so a later change to the payload object cannot alter what was recorded.
    void Write(net::Payload message) override { record->written.push_back(net::JSON::ToJSON(message)); }
    void DeleteSaveGame() override { ++record->deletedSaves; }
    // The co_return makes this a coroutine, as the return type needs, and it ends without waiting
    // for anything.
    engine::Routine LeavePlaymatWithoutResigning() override {
        ++record->leftWithoutResigning;
        co_return;
    }

    // Shared so that a test can copy the pointer before it runs a command; reaching it through the
    // match afterwards fails once the match is destroyed.
    std::shared_ptr<Record> record = std::make_shared<Record>();
};

using Menus = RecordingMenus;

// Member order matters here, because members are built from top to bottom: authority must exist
// before http, which takes its certificate from it, and answer must exist before the handler that
// calls it.
class Control : public OnlineTest {
protected:
    // The body runs after the default initialisers of the members below, so http already has its
    // address and menus already exists.
    Control() {
        match::RegisterTypes();
        engine::Types::Register<RecordingMatch>();
        LaunchOnline("GameURL = " + http.Url(), authority.Trusted());
        MenuNavigation::SetNavigation(menus);
    }

    /// A match of that type under way, with its model and queue.
    void Start(MatchType type, bool ended = false) {
        // Each call overwrites the three refs without destroying what they pointed to. A test that
        // calls this in a loop must make sure that the previous objects are gone, either by
        // leaving the match or by destroying them.
        model = Add<MatchModel>();
        model->ConfigureMatch(game, type);
        queue = Add<SimpleGameMessageQueue>();
        queue->Observe(game);
        // Set before the match is added, so the match never sees the queue in the other state.
        queue->GameCompletedRcvd = ended;
        match = Add<RecordingMatch>();
    }

    /// One that the scene changes of leaving keep, with the event system that showing it needs.
    engine::Ref<ui::ErrorDialog> ErrorDialog() {
        // Tests build this before Start, and the dialog must still be there after the command has
        // changed the scene, so both roots are kept.
        Build(R"({"use": "templates/event_system"})")->KeepAcrossScenes();
        Build(R"({"name": "Screen", "use": "widgets/screen", "children": [{"use": "templates/ui/error_dialog"}]})")
            ->KeepAcrossScenes();
        return core::Finder::FindOrThrow<ui::ErrorDialog>();
    }

    std::shared_ptr<Menus> menus = std::make_shared<Menus>();
    TestAuthority authority;
    // The default is an empty answer, for tests that don't look at the server. The handler below
    // looks this function up on each request, so assigning a new one takes effect from the next
    // request on.
    std::function<HttpAnswer(const ReceivedRequest&)> answer = [](const ReceivedRequest&) { return HttpAnswer{}; };
    HttpServer http{[this](const ReceivedRequest& request) { return answer(request); }, ServerTls{authority.Issue()}};
    core::GameID game = core::GameID::New();
    // These refs turn false when their object is destroyed, and the tests use that to see whether
    // the match was left.
    engine::Ref<MatchModel> model;
    engine::Ref<SimpleGameMessageQueue> queue;
    engine::Ref<RecordingMatch> match;
};

// The rows pair each match type with a running and an ended game. Ending changes the result for
// play by mail and solo, which then stay in place with no menu opened, but not for the tutorial:
// its ended row still deletes one save and opens the solo menu.
TEST_F(Control, ResigningEndsOfflineMatchesHereOnlineOnesOnTheServerAndAfterTheEndOnlyMarks) {
    const struct {
        const char* name;
        MatchType type;
        bool ended;
        int deletedSaves;
        bool resignsOnServer;
        std::vector<std::string> menus;
    } rows[] = {
        {"solo", MatchType::Solo, false, 1, false, {"solo game type"}},
        {"tutorial", MatchType::Tutorial, false, 1, false, {"solo game type"}},
        {"play by mail", MatchType::PBM, false, 0, true, {"game select"}},
        {"play by mail, ended", MatchType::PBM, true, 0, false, {}},
        {"solo, ended", MatchType::Solo, true, 0, false, {}},
        {"tutorial, ended", MatchType::Tutorial, true, 1, false, {"solo game type"}},
    };
    for (const auto& row : rows) {
        menus->menus.clear();
        Start(row.type, row.ended);
        // Taken before the command runs, since for four of the six rows the match is gone
        // afterwards.
        const std::shared_ptr<Record> record = match->record;
        const engine::Ref<RecordingMatch> resigned = match;
        const engine::Ref<MatchModel> resigning = model;
        ASSERT_TRUE(RunToEnd(std::make_shared<ResignMatch>())) << row.name;
        EXPECT_EQ(menus->menus, row.menus) << row.name;
        EXPECT_EQ(record->deletedSaves, row.deletedSaves) << row.name;
        if (row.resignsOnServer) {
            EXPECT_THAT(record->written, ElementsAre(net::JSON::ToJSON(std::make_shared<net::ResignPBMGame>(game))))
                << row.name;
        } else {
            EXPECT_THAT(record->written, IsEmpty()) << row.name;
        }
        // Leaving changes the scene, which takes the match with it.
        EXPECT_EQ(!resigned, !row.menus.empty()) << row.name;
        // A row that left the match has nothing more to check or clean up. A row that stayed still
        // has its three objects, which would otherwise be around when the next row starts.
        if (!resigned) continue;
        EXPECT_TRUE(resigning->HasResigned) << row.name;
        engine::DestroyImmediate(resigned->sceneObject());
        engine::DestroyImmediate(resigning->sceneObject());
        engine::DestroyImmediate(queue->sceneObject());
    }
}

// Both values of the flag leave the match and count one departure without resigning; the flag
// decides just whether the "game select" menu opens.
TEST_F(Control, SaveAndQuitTellsTheMatchAndOpensThePostMatchMenuUnlessBackToThePlaymat) {
    for (const bool toPlaymat : {false, true}) {
        menus->menus.clear();
        Start(MatchType::PBM);
        const std::shared_ptr<Record> record = match->record;
        ASSERT_TRUE(RunToEnd(std::make_shared<SaveAndQuitMatch>(toPlaymat))) << toPlaymat;
        EXPECT_EQ(record->leftWithoutResigning, 1);
        EXPECT_EQ(menus->menus, toPlaymat ? std::vector<std::string>{} : std::vector<std::string>{"game select"});
        EXPECT_FALSE(model) << "the match was left";
    }
}

TEST_F(Control, LeavingForAnErrorSaysWhyAndLeavesOnlyOnceThePlayerHasRead) {
    const auto dialog = ErrorDialog();
    Start(MatchType::PBM);
    // The online match leaves with this command and that key.
    engine::Types::Register<TestOnlineMatch>();
    const commands::CommandPtr leave = Add<TestOnlineMatch>()->GetLeaveMatchDueToError();
    // Asserted first because the next line dereferences the same cast.
    ASSERT_TRUE(std::dynamic_pointer_cast<LeaveMatchDueToError>(leave));
    EXPECT_EQ(std::dynamic_pointer_cast<LeaveMatchDueToError>(leave)->ErrorMessage, "disconnect.defaultReason");
    // Started without waiting for its end: the command cannot complete until the dialog is
    // answered further down, so RunToEnd would not get there.
    commands::CommandUtil::Execute(leave);
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
    EXPECT_EQ(dialog->message->text, core::L::Localize("disconnect.defaultReason"));
    // Gives the command time to leave too early, which the next check would catch.
    StepFor(2);
    EXPECT_TRUE(model) << "the match stays while the message shows";
    dialog->Ok();
    ASSERT_TRUE(StepUntil([&] { return leave->Completed(); }, 5));
    EXPECT_FALSE(model);
    EXPECT_THAT(menus->menus, ElementsAre("game select"));
}

// The two passes cover a service that never finishes its reply and one that fails. The first shows
// that the command ends without waiting for the reply, the second that the failure is still
// handled after the command has ended.
TEST_F(Control, AReloadEndsOnceTheTurnIsAskedForAndAFailedOneReturnsToTheMenusWithAnError) {
    const auto dialog = ErrorDialog();
    for (const int status : {0, 500}) {
        menus->menus.clear();
        // 0: the service takes the request and never sends the body that it announces.
        answer = [status](const ReceivedRequest&) {
            return status ? HttpAnswer{.status = status, .body = "down"} : HttpAnswer{.body = "{}", .stallAfter = 0};
        };
        Start(MatchType::PBM);
        // The reload changes the scene, and the model has to survive that for its cleared state to
        // be read below.
        model->sceneObject().KeepAcrossScenes();
        // Any value but 1 will do; it lets the check after the reload tell a reset scale from an
        // untouched one.
        engine::Time::SetScale(0.5F);
        // The server keeps its requests from one pass to the next, so a new one shows as growth
        // over this count.
        const auto requests = http.Requests().size();
        ASSERT_TRUE(RunToEnd(std::make_shared<ReloadMatch>("plon"))) << status;
        EXPECT_EQ(engine::Time::Scale(), 1) << status;
        // Fails if either one is still set, so the reload must have cleared both.
        EXPECT_FALSE(model->MatchInitialized || model->GameID) << status;
        ASSERT_TRUE(StepUntil([&] { return http.Requests().size() > requests; }, 5)) << status;
        // The expected ID comes from the fixture, because the model has already lost its own by
        // now.
        EXPECT_EQ(http.Requests().back().target, "/playturn?gameID=" + game.ToString() + "&client=plon") << status;
        if (!status) {
            // With the reply still pending, the player stays in the empty scene and no menu opens.
            StepFor(1);
            EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::EmptyScene);
            EXPECT_THAT(menus->menus, IsEmpty());
            // Kept across scenes, this model would not go with the scene change and would still be
            // there in the next pass.
            engine::DestroyImmediate(model->sceneObject());
            continue;
        }
        ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 5));
        EXPECT_EQ(dialog->message->text, core::L::Localize("dialogmessages.continuegame.failure"));
        EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
        EXPECT_THAT(menus->menus, ElementsAre("game select"));
    }
}

// ConfigureMatch is not called, so the model has no game to ask for. The outcome for the player is
// the same as after a failed request, but the request count must not move.
TEST_F(Control, AReloadWithoutAGameReturnsToTheMenusWithTheErrorAndAsksNothing) {
    const auto dialog = ErrorDialog();
    model = Add<MatchModel>();
    model->sceneObject().KeepAcrossScenes();
    const auto requests = http.Requests().size();
    ASSERT_TRUE(RunToEnd(std::make_shared<ReloadMatch>("plon")));
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 5));
    EXPECT_EQ(dialog->message->text, core::L::Localize("dialogmessages.continuegame.failure"));
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
    EXPECT_THAT(menus->menus, ElementsAre("game select"));
    EXPECT_EQ(http.Requests().size(), requests);
}

TEST_F(Control, TheTurnQueryOffersTheFirstOtherGameInWhichItIsTheAccountsTurn) {
    Start(MatchType::PBM);
    const core::AccountID me = core::AccountID::New(), other = core::AccountID::New();
    net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = me});
    const core::GameID theirs = core::GameID::New(), mine = core::GameID::New(), later = core::GameID::New();
    // Both players are named in each entry, so entries differ just in their game and in whose turn
    // it is.
    const auto entry = [&](const core::GameID& id, const core::AccountID& active) {
        return R"({"gameID":")" + id.ToString() + R"(","activePlayer":")" + active.ToString() +
               R"(","names":[{"accountID":")" + me.ToString() + R"(","username":"ana"},{"accountID":")" +
               other.ToString() + R"(","username":"bo"}]})";
    };
    // The game on show comes first, and it is the player's turn there too.
    const std::string games =
        "[" + entry(game, me) + "," + entry(theirs, other) + "," + entry(mine, me) + "," + entry(later, me) + "]";
    answer = [&](const ReceivedRequest&) { return HttpAnswer{.body = games}; };
    const auto query = std::make_shared<QueryForMatchTurn>(me);
    ASSERT_TRUE(RunToEnd(query));
    // Traced through the list: the first entry is the game on show, the second waits for the other
    // player, the third fits and is taken, and the fourth would fit too but comes later.
    EXPECT_EQ(query->Found(), mine);
    // Asserted because the next line takes the first popup; it also shows that the fourth game
    // raised no popup of its own.
    ASSERT_EQ(menus->popups.size(), 1);
    const NotificationPopupData& popup = menus->popups[0];
    EXPECT_EQ(popup.titleKey, "playonline.yourTurn");
    EXPECT_EQ(popup.bodyKey, "multiplayer.yourTurn");
    // The account's own name is in the list along with the opponent's.
    EXPECT_THAT(popup.userNames, ElementsAre("ana", "bo"));
    EXPECT_EQ(popup.gameID, mine);
    EXPECT_TRUE(popup.actionable);

    // Neither a failed request nor a list without such a game shows anything.
    for (const HttpAnswer& reply : {HttpAnswer{.status = 500, .body = "[]"},
                                    HttpAnswer{.body = "[" + entry(game, me) + "," + entry(theirs, other) + "]"}}) {
        // The reply is captured by value because the stored function outlives this pass of the
        // loop.
        answer = [reply](const ReceivedRequest&) { return reply; };
        const auto nothing = std::make_shared<QueryForMatchTurn>(me);
        ASSERT_TRUE(RunToEnd(nothing));
        EXPECT_EQ(nothing->Found(), std::nullopt);
    }
    // Still the one popup from the successful query above.
    EXPECT_EQ(menus->popups.size(), 1);
}

// The live row has the same match type as the first one and differs in its LiveGame property
// alone, so that property is what hides the object there.
TEST_F(Control, OnlyMatchesThatCanBeResumedKeepTheObjectShown) {
    const struct {
        const char* name;
        MatchType type;
        bool live;
        bool shown;
    } rows[] = {
        {"play by mail", MatchType::PBM, false, true},
        {"solo", MatchType::Solo, false, true},
        {"live", MatchType::PBM, true, false},
        {"tutorial", MatchType::Tutorial, false, false},
    };
    for (const auto& row : rows) {
        // Added before any match exists, so each row also covers the wait for one.
        const engine::Ref<DisableOnNonResumableMatch> hider = Add<DisableOnNonResumableMatch>();
        Step(3);
        EXPECT_TRUE(hider->sceneObject().ActiveSelf()) << "it waits for the match";
        Start(row.type);
        match->GameSession = std::make_shared<net::KVRGameSession>();
        // Filled in before the next step, so the component finds the property in place when it
        // first sees the match.
        match->GameSession->GameProperties = {{"LiveGame", row.live ? "true" : "false"}};
        Step(3);
        EXPECT_EQ(hider->sceneObject().ActiveSelf(), row.shown) << row.name;
        // All four go, so that the next row starts without a match and its check of the waiting
        // state means something.
        for (engine::SceneObject* object :
             {&hider->sceneObject(), &match->sceneObject(), &model->sceneObject(), &queue->sceneObject()})
            engine::DestroyImmediate(*object);
    }
}

TEST_F(Control, TheMatchsChatOpensOnceThereIsAnOnlineMatchAndTalksThroughIt) {
    net::AccountProvider::Find()->Initialize({.Username = "ana", .AccountID = core::AccountID::New()});
    const auto chat = Add<GameChatProvider>();
    Step(3);
    EXPECT_FALSE(chat->Initialized()) << "it waits for the match";
    Start(MatchType::PBM);
    Step(2);
    ASSERT_TRUE(chat->Initialized());
    // Opening the chat asks for the history once, before any line is added.
    EXPECT_THAT(match->record->written, ElementsAre(R"({"name":"GetGameChat","value":{}})"));

    const auto session = core::Finder::FindOrThrow<net::SessionProvider>();
    auto history = std::make_shared<online::GameChatMessages>();
    history->messages = {{.timestamp = 5, .screenName = "bo", .message = "hello"},
                         {.timestamp = 3, .screenName = "cy", .message = "hi"}};
    // Hands the message to the session's listeners directly, standing in for one that the server
    // sent.
    session->DispatchOfflineMessage(history);
    auto added = std::make_shared<online::GameChatAdded>();
    added->message = online::GameChatMessage{.timestamp = 9, .screenName = "bo", .message = "go"};
    session->DispatchOfflineMessage(added);
    // The two lines of history plus the added one; asserted because the next line reads the third.
    ASSERT_EQ(chat->Messages.size(), 3);
    EXPECT_EQ(chat->Messages[2].Message, "go");
    // The history arrives with timestamps 5 and 3, and the added line with 9, the highest of the
    // three.
    EXPECT_EQ(chat->MostRecentTimestamp, 9);

    chat->AddChatMessage("gg");
    ASSERT_EQ(match->record->written.size(), 2);
    EXPECT_EQ(EnvelopeName(match->record->written[1]), "AddGameChat");
    EXPECT_THAT(match->record->written[1], HasSubstr(R"("message":"gg")"));
    EXPECT_EQ(chat->Messages.size(), 3) << "a line shows once the match announces it";

    // An offline match has no chat.
    engine::DestroyImmediate(chat->sceneObject());
    // The recording match stays in the scene; what makes it offline for the new provider is the
    // type now set in the model.
    model->ConfigureMatch(game, MatchType::Solo);
    const auto offline = Add<GameChatProvider>();
    Step(3);
    EXPECT_FALSE(offline->Initialized());
}

// Compares the full text, so a renamed key, a changed key order or a dropped default value fails
// here.
TEST_F(Control, EachControlMessageTravelsInItsEnvelopeWithItsWireKeys) {
    // Hides the fixture's random ID with a fixed one, so the expected JSON can be written out.
    const core::GameID game(std::string_view("00000000-0000-0000-0000-000000000001"));
    const std::string id = R"("gameID":"00000000-0000-0000-0000-000000000001")";
    const core::AccountID account(std::string_view("00000000-0000-0000-0000-00000000000b"));
    auto resignGame = std::make_shared<ResignGame>();
    resignGame->gameID = game;
    auto resignMatch = std::make_shared<ResignMatchMessage>();
    resignMatch->gameID = game;
    auto reconnect = std::make_shared<ReconnectToGame>();
    reconnect->gameID = game;
    auto logging = std::make_shared<RequestAILogging>();
    logging->gameID = game;
    auto paused = std::make_shared<GamePaused>();
    paused->gameID = game;
    paused->accountID = account;
    paused->pauseClock = 30;
    paused->forcePause = true;
    auto ended = std::make_shared<GameEnded>();
    ended->gameID = game;
    ended->winnerList = {account};
    const struct {
        net::Payload message;
        std::string expected;
    } rows[] = {
        {resignGame, R"({"name":"ResignGame","value":{)" + id + R"(,"gameNum":1}})"},
        {resignMatch, R"({"name":"ResignMatch","value":{)" + id + "}}"},
        {reconnect, R"({"name":"ReconnectToGame","value":{)" + id + "}}"},
        {logging, R"({"name":"RequestAILogging","value":{)" + id + "}}"},
        {paused, R"({"name":"GamePaused","value":{)" + id +
                     R"(,"accountID":"00000000-0000-0000-0000-00000000000b","pauseClock":30,"forcePause":true}})"},
        {std::make_shared<PlayerNotInGame>(), R"({"name":"PlayerNotInGame","value":{}})"},
        {ended, R"({"name":"GameEnded","value":{)" + id +
                    R"(,"winnerList":["00000000-0000-0000-0000-00000000000b"],"loserMap":{},"draw":false}})"},
    };
    for (const auto& row : rows) {
        const std::string written = net::JSON::ToJSON(row.message);
        EXPECT_EQ(written, row.expected);
        // What comes from the server reads back as its class.
        EXPECT_EQ(net::JSON::Deserialize(written).Get().type, row.message.Get().type) << row.expected;
    }
}

// Needs no scene or server, hence no fixture. The answer takes its game ID and counter from the
// offer: a Counter of 7 there comes out as "counter":7 beside the chosen entities.
TEST(ControlMessages, TheSimultaneousAnswerIsAPlainEnvelopeWithTheOffersGameAndCounter) {
    net::SelectionMessage offer;
    offer.gameID = core::GameID(std::string_view("00000000-0000-0000-0000-000000000001"));
    offer.Counter = 7;
    const core::EntityID a(std::string_view("00000000-0000-0000-0000-00000000000a"));
    EXPECT_EQ(net::JSON::ToJSON(net::Payload(MultipleSimultaneousSelections(offer, {a}))),
              R"({"name":"MultipleSimultaneousSelections","value":{"gameID":"00000000-0000-0000-0000-000000000001",)"
              R"("selection":["00000000-0000-0000-0000-00000000000a"],"counter":7}})");
}

}  // namespace
}  // namespace kvr::match
