/*
 * Sends JSON frames from a loopback server through a real socket and checks what they change on
 * the playmat, in the log, on disk or in the scripted game session. The fixture's constructor
 * builds the scene, starts the server and joins, so each test begins with a connected match. Tests
 * then queue frames and step the engine until a predicate holds; a predicate that stays false for
 * a short time shows that a frame had no effect. Frames play in order on one match, so later
 * checks rest on what earlier frames left behind.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

#include "app/cheats/ai_detail_logging_message.h"
#include "app/scenes/scene_change_model.h"
#include "boardview/effects/fx_unit.h"
#include "commands/animation/animation_signal.h"
#include "commands/runners/command_util.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/types/type_registry.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/consumer/match_message_consumer.h"
#include "match/model/match_model.h"
#include "match/roads/command_parser.h"
#include "net/json/type_scan.h"
#include "net/records/game_session.h"
#include "net/session/session_provider.h"
#include "online/platform/online_tls.h"
#include "online/register_types.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/exit/match_exit.h"
#include "playmat/hud/highlight_renderer.h"
#include "playmat/hud/hud_renderers.h"
#include "playmat/timers/turn_timers.h"
#include "playmat/tutorial/tutorial_renderer.h"
#include "support/engine/test_authority.h"
#include "support/logged.h"
#include "support/match/match_server.h"
#include "support/match/online_match_test.h"
#include "support/net/session_test.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A match model that keeps its hand-overs instead of preparing the next player's turn.
class HandOverModel : public match::MatchModel {
public:
    static void Describe(Type<HandOverModel>& type) { type.Base<match::MatchModel>(); }

    // The co_return makes this a coroutine that ends without waiting, so the count is the only
    // trace of a hand-over.
    Routine PassToNewPlayer(core::AccountID /*newAccountID*/) override {
        ++handOvers;
        co_return;
    }

    int handOvers = 0;
};

/// An online match whose way out after an error is only counted.
class CountedExitMatch : public TestOnlineMatch {
public:
    static void Describe(Type<CountedExitMatch>& type) { type.Base<TestOnlineMatch>(); }

    // Handing back a command that does nothing keeps the match in place, so the frames a test
    // sends after the error still have a match to play on.
    commands::CommandPtr GetLeaveMatchDueToError() override {
        ++errorExits;
        return commands::Noop();
    }

    int errorExits = 0;
};

/// The test scene's board in a match played on a loopback match server over TLS: the server spells out each frame,
/// the online match receives it and hands it to the session provider, the parser passes it to the match's queue, and
/// the consumer plays it on the playmat. The game server's session is scripted.
class LiveScreenMessages : public PlaymatBoardTest {
protected:
    LiveScreenMessages() {
        // The game server's messages, such as the end of a turn by mail, are the online library's.
        online::RegisterTypes();
        // Registration comes before the Add and AddComponent calls below that create these
        // components, and before any frame names the logging message.
        Types::Register<HandOverModel, CountedExitMatch, app::AIDetailLoggingMessage>();
        // This asset is what "@fx/flash" refers to in the highlight helper below. The helper's
        // spawn key "flash" is in turn the key that ShowHighlightMessage sends, while "glow" has
        // no entry there.
        WriteAsset("fx/flash.json", R"({"name": "Flash", "PoolableItem": {}, "FXUnit": {}})");
        net::ReflectionTypeInitializer::Initialize();
        DealBoard();

        const Ref<net::SessionProvider> sessions = Add<net::SessionProvider>();
        sessions->Initialize(session);
        model = Add<HandOverModel>();
        // The model, the observed queue and the join all use this one id, and Frame writes it into
        // each message as #9.
        model->GameID = game;
        Add<match::SimpleGameMessageQueue>()->Observe(game);
        Add<match::CommandParser>();
        Add<app::SceneChangeModel>()->CurrentScene = "PlaymatTest";
        Add<SetObjectActiveController>();
        // The renderer's key "lamp" is the id that a SetObjectActive message must carry to reach
        // this object.
        lamp = Build(R"({"name": "Lamp", "SetObjectActiveRenderer": {"key": "lamp"}})");
        const Ref<HighlightRenderer> highlights = Add<HighlightRenderer>();
        highlights->RegisterHelper(
            Build(R"({"name": "Highlights", "FXHelper": {"spawns": [{"key": "flash", "unit": "@fx/flash"}]}})")
                ->GetComponent<boardview::FXHelper>());
        const Ref<SceneObject> holder = NewObject("Match");
        holder->tag = "FastFind";
        holder->AddComponent<match::MatchCommandQueue>();
        holder->AddComponent<match::WuxMatchMessageConsumer>();
        match = holder->AddComponent<CountedExitMatch>();
        Step();

        // The client has to trust the authority that issues the server's certificate, and has to
        // do so before join() reads the socket options; otherwise the TLS handshake would fail.
        online::OnlineTls::SetOptions(authority.Trusted());
        server.emplace(LoopbackMatchServer::Options{.tls = ServerTls{authority.Issue()}});
        // The consumer plays nothing before the state that opens the match.
        server->Queue(Frame("SerializedGameState", "{}"));
        // The state frame is queued before this call because join() waits for a first frame. If
        // that wait fails, the assertion leaves join() alone and the constructor still finishes,
        // but GoogleTest then does not run the test body.
        join();
    }

    ~LiveScreenMessages() override {
        // Disposing in the destructor's body means that the server and the session, which are
        // members, still exist while the match shuts down.
        if (match) match->Dispose();
    }

    /// A message of the game, in the envelope of a sequence's element; `value` lists its members after the game's.
    static std::string Frame(const std::string& name, const std::string& value, const std::string& sequence = "") {
        // Strips the outer braces so that the members can follow gameID. For SetObjectActive,
        // {"id":"lamp","active":false} becomes ,"id":"lamp","active":false and the inner value
        // reads {"gameID":#9,"id":"lamp","active":false}. The value "{}" adds nothing, not even a
        // comma. Any other value must begin and end with its brace, without spaces around them.
        const std::string members = value == "{}" ? "" : "," + value.substr(1, value.size() - 2);
        // The guid marks are replaced after the text is joined, so marks such as #5 or #8 also
        // work inside the value and the sequence.
        return WithGuids(R"({"name":"SequenceMessage","value":{)" +
                         (sequence.empty() ? "" : R"("sequenceID":)" + sequence + ",") + R"("msg":{"name":")" + name +
                         R"(","value":{"gameID":#9)" + members + "}}}}");
    }
    /// The quoted id of the board's entity of that number.
    static std::string Piece(int number) { return '"' + Id(number).ToString() + '"'; }

    /// As the join does it: writes the join, connects, waits for the first frame, and hands the socket to the match.
    void join() {
        auto socket = std::make_shared<net::KVRWebSocket>(server->Url(), online::OnlineTls::SocketOptions());
        auto join = std::make_shared<net::JoinGameSession>();
        join->gameSessionID = "arn:session/" + game.ToString();
        join->playerSessionID = "player-session";
        join->ackClientMessages = true;
        socket->Write(join);
        socket->Connect();
        // Only the count is looked at, so the frame stays in the socket's queue and goes to the
        // match along with the socket.
        ASSERT_TRUE(WaitFor([&] { return socket->MessageQueue().Count() > 0; }));
        auto gameSession = std::make_shared<net::KVRGameSession>();
        gameSession->GameSessionId = join->gameSessionID;
        gameSession->MaximumPlayerSessionCount = 2;
        match->Configure(gameSession, "player-session", std::nullopt, socket, nullptr);
    }

    /// Sends the frame and steps until the playmat shows what it should; loopback's time is not the engine's.
    [[nodiscard]] bool Deliver(const std::string& frame, FunctionRef<bool()> shown, float seconds = 5) {
        server->Queue(frame);
        // Each check first waits for the server's acknowledged count to match its queued count, so
        // the predicate is tried once the frames have crossed the connection. The result of that
        // wait is dropped because the predicate alone decides. The wait covers all queued frames,
        // including those a test queued directly beforehand.
        return StepUntil(
            [&] {
                (void)WaitFor([&] { return server->Acknowledged() == server->Queued(""); });
                return shown();
            },
            seconds);
    }

    Ref<boardview::FXUnit> spawned(const char* name) const {
        for (const auto& unit : Scenes::FindComponents<boardview::FXUnit>()) {
            // The name is compared by its beginning, so an instance may carry a suffix. Inactive
            // units are passed over, which keeps one that is present but not showing from counting
            // as spawned.
            if (unit->sceneObject().Name().starts_with(name) && unit->sceneObject().ActiveInHierarchy()) return unit;
        }
        return nullptr;
    }

    const core::GameID game{GuidText(9)};
    TestAuthority authority;
    std::optional<LoopbackMatchServer> server;
    std::shared_ptr<ScriptedSession> session = std::make_shared<ScriptedSession>();
    Ref<HandOverModel> model;
    Ref<CountedExitMatch> match;
    Ref<SceneObject> lamp;
};

TEST_F(LiveScreenMessages, EachScreenMessageThatTheServerSendsActsOnThePlaymat) {
    const Ref<EnvironmentCameraManager> camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    const Ref<CutSceneManager> cutScenes = core::Finder::FindOrThrow<CutSceneManager>();
    std::vector<std::string> signals;
    // Signals are kept in order, because the cut-scene row passes only when "Arrived" is followed
    // by "OuterDone" and nothing else has been raised.
    cutScenes->vv->OnAnimationSignal.Add(&*cutScenes, [&](std::string signal) { signals.push_back(signal); });
    const Ref<TutorialRenderer> popup = core::Finder::FindOrThrow<TutorialRenderer>();
    const auto resigned = At<HasResignedDialogRenderer>("Exits/ResignedDialog");
    const std::filesystem::path logs = core::KVRApplication::persistentDataPath() / "ai_detail_logs";

    const struct {
        const char* name;
        std::string value;
        std::function<bool()> shown;
    } rows[] = {
        {"CameraTransitionEffect", R"({"cameraID":"Market","delayAfter":0})",
         [&] { return camera->CurrentPosition()->positionID == "Market" && !camera->IsTransitioning(); }},
        {"ShowHighlightMessage", R"({"key":"flash","show":true})", [&] { return spawned("Flash") != nullptr; }},
        {"SetObjectActive", R"({"id":"lamp","active":false})", [&] { return !lamp->ActiveSelf(); }},
        {"ShowCutScene", R"({"cutscenekey":"outer"})",
         [&] { return signals == std::vector<std::string>{"Arrived", "OuterDone"}; }},
        {"ShowPopup", R"({"text":"Take <b>two</b>","title":"Nobody","blocking":true})",
         [&] { return popup->widePromptText->Text() == "Take <color=#008080ff><b>two</b></color>"; }},
        {"AIInfoMessage", R"({"msg":"no legal move"})", [&] { return Logged::Take("no legal move") == 1; }},
        {"AIDetailLoggingMessage", R"({"msg":"<tree/>"})",
         [&] {
             // The existence check must come first, as a directory_iterator on a missing directory
             // throws. The count must be exactly one, so a second log file for the same message
             // would fail the row.
             return std::filesystem::exists(logs) && std::distance(std::filesystem::directory_iterator(logs), {}) == 1;
         }},
        {"ResignedFromGame", R"({"eloChange":-12,"newEloRating":1488})",
         [&] { return resigned->EloChange->Text() == "-12" && resigned->NewEloScore->Text() == "1488"; }},
        {"IdleResignFromGame", "{}", [&] { return match->errorExits == 1; }},
    };
    for (const auto& row : rows) {
        // The expectation does not stop the loop, so one failing message still lets the others be
        // tried, and the streamed name tells which one it was.
        EXPECT_TRUE(Deliver(Frame(row.name, row.value), row.shown)) << row.name;
    }

    // The hand-over holds the board, and the match's later messages, until its dialog has gone.
    ASSERT_TRUE(Deliver(Frame("PassToPlayer", R"({"username":"Tobin"})"), [&] {
        // The dialog's content is inactive until the message has come.
        const Ref<SceneObject> whose = Scenes::Find("Exits/HandOver/Content/Whose");
        return whose && whose->GetComponent<RichLabel>()->Text() == "Tobin";
    }));
    EXPECT_TRUE(pointer->DisableSelections());
    // Here false is the wanted result: the move has been sent, yet for one second entity 10 must
    // not become a child of entity 2. The frame stays pending and is not sent again below.
    EXPECT_FALSE(Deliver(
        Frame("EntityMoved",
              R"({"entityID":)" + Piece(10) + R"(,"destinationID":)" + Piece(2) + R"(,"positionInParent":0})"),
        [&] { return mirror->AllEntities.at(Id(10))->Parent() == mirror->AllEntities.at(Id(2)); }, 1));
    // The test raises the dialog's closing signal itself. That lets the hand-over finish, which
    // the model counts, and then the move held back above plays.
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal->RaiseSignal("Hidden");
    EXPECT_TRUE(StepUntil([&] { return model->handOvers == 1; }, 2));
    EXPECT_TRUE(
        StepUntil([&] { return mirror->AllEntities.at(Id(10))->Parent() == mirror->AllEntities.at(Id(2)); }, 2));
    EXPECT_TRUE(server->Received().empty()) << "the screen answers none of them";
    Logged::Take("IdleResignFromGame");
    // The test board has no path for moves, so the move of the piece fails once the mirror holds it.
    Logged::Take("The object to instantiate is absent");
}

TEST_F(LiveScreenMessages, TimersComeThroughTheParserAndAFinishedTurnIsGivenBackToTheGameServer) {
    const Ref<AnimateTimer> ring = At<AnimateTimer>("TimerLayer/Timers/TurnRing");
    // Timers are the connection's own messages, outside every sequence.
    EXPECT_TRUE(Deliver(WithGuids(R"({"name":"DisplayTimer","value":{"accountID":#7,"waitTime":30,"timerID":#3}})"),
                        [&] { return ring->WaitTime == 30; }));
    // The predicate looks for any change from 30, so false after a second means that hiding timer
    // #4 left timer #3 running. The next frame hides #3 itself and brings the wait time to 0.
    EXPECT_FALSE(Deliver(
        WithGuids(R"({"name":"HideTimer","value":{"timerID":#4}})"), [&] { return ring->WaitTime != 30; }, 1))
        << "an older timer's hide leaves the ring";
    EXPECT_TRUE(Deliver(WithGuids(R"({"name":"HideTimer","value":{"timerID":#3,"accountID":#7}})"),
                        [&] { return ring->WaitTime == 0; }));

    // Cleared so that nothing written earlier can satisfy the wait; the reply below must be the
    // one that the finished turn caused.
    session->written.clear();
    ASSERT_TRUE(Deliver(Frame("PBMTurnFinished", "{}"), [&] { return !session->written.empty(); }));
    EXPECT_THAT(session->written, ElementsAre(WithGuids(R"({"name":"PlayPBMTurn","value":{"gameID":#9}})")));
}

TEST_F(LiveScreenMessages, BadScreenMessagesAreSkippedAndTheRestOfTheirSequenceStillReachesTheMirror) {
    const Ref<EnvironmentCameraManager> camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    const auto pose = camera->CurrentPosition();
    // One mark shared by the start, the members and the stop, which ties all of them to the same
    // sequence.
    const std::string turn = R"(#5)";
    // Each entry lacks something or names something that is not there: camera positions, an
    // entity, effects, an object, a cut-scene, or the text and user name. The braces and %s must
    // reach the log unchanged where they are not placeholders. The Elo change is the lowest 32-bit
    // integer.
    const std::vector<std::pair<std::string, std::string>> members = {
        {"CameraTransitionEffect", R"({"cameraID":"{","delayAfter":0})"},
        {"CameraTransitionEffect", R"({"cameraID":"{1}%s","delayAfter":0})"},
        {"CameraTransitionEffect", R"({"cameraID":"Seat{0}","source":#8,"delayAfter":0})"},
        {"PlayFXUnit", R"({"fx":"flash","location":)" + Piece(99) + R"(,"shouldBlock":true})"},
        {"PlayFXUnit", R"({"fx":"sparkle","shouldBlock":true})"},
        {"ShowHighlightMessage", R"({"key":"glow","show":true})"},
        {"SetObjectActive", R"({"id":"nowhere","active":false})"},
        {"ShowCutScene", R"({"cutscenekey":"{0}%s"})"},
        {"ShowPopup", R"({"blocking":true})"},
        {"ResignedFromGame", R"({"eloChange":-2147483648})"},
        {"PassToPlayer", "{}"},
    };
    server->Queue(WithGuids(R"({"name":"SequenceMessage","value":{"msg":{"name":"StartSequence","value":{"gameID":#9,)"
                            R"("sequenceID":)" +
                            turn + R"(,"name":"Turn"}}}})"));
    for (const auto& [name, value] : members) server->Queue(Frame(name, value, turn));
    // The one valid change comes after all the bad members, so its arrival in the mirror shows
    // that none of them ended or blocked the sequence.
    server->Queue(Frame("EntityMoved",
                        R"({"entityID":)" + Piece(10) + R"(,"destinationID":)" + Piece(2) + R"(,"positionInParent":0})",
                        turn));
    ASSERT_TRUE(Deliver(Frame("StopSequence", R"({"sequenceID":)" + turn + "}", turn), [&] {
        // Raised on every check, because PassToPlayer holds the match at a step the test does not
        // know in advance. A single signal could come before the dialog listens and leave the
        // sequence waiting.
        if (const auto handOver = At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal)
            handOver->RaiseSignal("Hidden");
        return mirror->AllEntities.at(Id(10))->Parent() == mirror->AllEntities.at(Id(2));
    }));
    EXPECT_EQ(camera->CurrentPosition(), pose) << "no pose has those keys";
    EXPECT_FALSE(spawned("Flash"));
    // A hand-over without a user name shows an empty name rather than one left from elsewhere.
    EXPECT_EQ(At<RichLabel>("Exits/HandOver/Content/Whose")->Text(), "");
    // Each text must have been logged exactly once. "Seat-1" comes from the key "Seat{0}": with
    // source #8 the placeholder is filled with -1, and no camera position has that name.
    for (const char* logged :
         {R"(named "{")", R"(named "{1}%s")", R"(named "Seat-1")", "View Not Found For", "glow", "nowhere", "{0}%s"}) {
        EXPECT_EQ(Logged::Take(logged), 1) << logged;
    }
    // Takes whatever else the bad members logged, such as lines whose wording is not checked
    // above.
    Logged::TakeAll();
}

TEST_F(LiveScreenMessages, ADetailLogOfTenMegabytesComesWholeOverTheConnectionAndTheMatchGoesOn) {
    const std::filesystem::path logs = core::KVRApplication::persistentDataPath() / "ai_detail_logs";
    // Gives the size of each stored log, or an empty list while the directory does not exist, so
    // it can be polled before the first write.
    const auto written = [&] {
        std::vector<std::uintmax_t> sizes;
        if (!std::filesystem::exists(logs)) return sizes;
        for (const auto& file : std::filesystem::directory_iterator(logs)) sizes.push_back(file.file_size());
        return sizes;
    };
    // An empty log stores nothing; the message after it still plays.
    EXPECT_TRUE(Deliver(Frame("AIDetailLoggingMessage", R"({"msg":""})"), [] { return true; }));
    // That is 10,485,760 characters. The letter x needs no escaping in JSON, so the text's length
    // is also the expected file size.
    const std::string big(10 * 1024 * 1024, 'x');
    ASSERT_TRUE(
        Deliver(Frame("AIDetailLoggingMessage", R"({"msg":")" + big + R"("})"), [&] { return !written().empty(); }));
    // A single entry of full size proves two things: the large message was not cut or split, and
    // the empty one before it left no file.
    EXPECT_THAT(written(), ElementsAre(big.size()));
    EXPECT_TRUE(
        Deliver(Frame("AIInfoMessage", R"({"msg":"still here"})"), [&] { return Logged::Take("still here") == 1; }));
}

}  // namespace
}  // namespace kvr::playmat
