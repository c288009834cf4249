#include <gmock/gmock.h>

#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "online/lobby/chat_provider.h"
#include "online/lobby/chat_view.h"
#include "online/matchmaking/casual_game_select.h"
#include "support/engine/tap_targets.h"
#include "support/menus/lobby_menus_test.h"
#include "support/menus/screen_displays.h"
#include "support/net/session_test.h"
#include "support/playmat/screens.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace LobbyFrames;
using ::testing::HasSubstr;

std::string chatLine(int timestamp, int author, const std::string& name, const std::string& text) {
    return R"({"timestamp":)" + std::to_string(timestamp) + R"(,"accountID":")" + GuidText(author) +
           R"(","screenName":")" + name + R"(","message":")" + text + R"("})";
}

/// The lines that the lobby's chat shows, oldest first.
std::vector<std::string> shownLines() {
    std::vector<std::string> lines;
    for (const Ref<online::ChatMessageView>& line : Scenes::FindComponents<online::ChatMessageView>()) {
        if (line && line->messageText && line->sceneObject().ActiveInHierarchy())
            lines.push_back(line->messageText->Text());
    }
    return lines;
}

/// The lobby of the shipped menus with its chat on the lobby session and its casual queue on the game service, at
/// each display's size: each is opened by taps, and the chat covers none of the lobby's buttons and games.
class LobbyChatTest : public LobbyMenusTest, public ::testing::WithParamInterface<Display> {
protected:
    void SetUp() override {
        UseDisplay(GetParam());
        // Before the lobby session opens, which asks for the chat's history at once.
        lobby.SetAnswer([](const std::string& frame) -> std::vector<std::string> {
            if (frame.starts_with(R"({"name":"GetLobbyGames")"))
                return {List({Game(71, 2, {{2, "Bo"}}), Game(72, 2, {{3, "Cy"}})})};
            if (frame.starts_with(R"({"name":"GetLobbyChat")"))
                return {R"({"name":"LobbyChatMessages","value":{"messages":[)" +
                        chatLine(1000, 2, "Bo", "Anyone for a game?") + "]}}"};
            // The lobby's one request without an envelope: the line comes back to everyone under its author.
            if (frame.starts_with(R"({"message":)") && frame.find("Hello lobby") != std::string::npos)
                return {R"({"name":"LobbyChatMessageAdded","value":{"message":)" +
                        chatLine(2000, 1, "Ada", "Hello lobby") + "}}"};
            return {};
        });
        // The service's thread may still answer a poll while the test is taken down, so it shares only what it owns.
        answerGames([inQueue = inQueue](const ReceivedRequest& request) {
            const bool joined = request.target.ends_with("joincasualgame");
            if (joined) *inQueue = true;
            if (request.target.ends_with("leavecasualqueue")) *inQueue = false;
            if (joined) return HttpAnswer{.body = R"({"queued_players":3})"};
            return HttpAnswer{.body = std::string(R"({"in_queue":)") + (*inQueue ? "true" : "false") +
                                      R"(,"queued_players":)" + (*inQueue ? "3" : "2") + "}"};
        });
        LobbyMenusTest::SetUp();
    }

    void look(const std::string& screen) { LookAt(GetParam(), screen, "menus|lobby|chat"); }

    /// Every button of the lobby's bottom row still takes a tap where it lies.
    static void expectLobbyButtonsInReach() {
        for (const char* name : {"Back", "JoinQueue", "SeatBySeat", "CreateGame"})
            EXPECT_TRUE(TapPointOf(name).has_value()) << name;
    }

    const std::shared_ptr<std::atomic<bool>> inQueue = std::make_shared<std::atomic<bool>>(false);
};

TEST_P(LobbyChatTest, TheLobbysChatAndCasualQueueAreReachedByTaps) {
    Tap({"Multiplayer", "Lobby"});
    ASSERT_TRUE(lobbyUntil([] { return screen().GameListInitialized(); }));
    Settle();
    // The queue's button in the corner keeps clear of the title's ornament.
    const Ref<SceneObject> casualButton = Scenes::Find("RankedGameSelect/Content/View/Panel/CasualQueue");
    const Ref<SceneObject> ornament = Scenes::Find("GameLobby/Content/View/Panel/Divider");
    ASSERT_TRUE(casualButton && ornament);
    EXPECT_FALSE(ScreenRectOf(*casualButton).Overlaps(ScreenRectOf(*ornament)));
    // The ornament runs nearly to the corner, so the button stands a finger's edge, 2 mm, away from it.
    EXPECT_GE(ScreenRectOf(*casualButton).x - ScreenRectOf(*ornament).XMax(), 2 / 25.4F * GetParam().dpi);
    Tap("ChatToggle");
    ASSERT_TRUE(lobbyUntil([] { return shownLines().size() == 1; })) << shownLines().size();
    EXPECT_THAT(shownLines().at(0), HasSubstr("Bo:"));
    EXPECT_THAT(shownLines().at(0), HasSubstr("Anyone for a game?"));
    Tap("ChatInput");
    user.Type("Hello lobby");
    Tap("ChatSend");
    ASSERT_TRUE(lobbyUntil([] { return shownLines().size() == 2; })) << shownLines().size();
    EXPECT_THAT(shownLines().at(1), HasSubstr("Hello lobby"));
    look("38_lobby_chat");
    expectLobbyButtonsInReach();
    // The open chat makes room above the games list rather than lying over a game, and the first two games stay in
    // sight whole, each to be read and joined.
    const Ref<Transform> window =
        Scenes::FindComponents<online::ChatView>().at(0)->panelAnimator->transform().Find("Window");
    const Rect games = ScreenRectOf(*Scenes::Find("RankedGameSelect/Content/View/LobbyChat/Games"));
    EXPECT_FALSE(
        ScreenRectOf(window->sceneObject()).Overlaps(ScreenRectOf(*Scenes::Find("GameLobby/Content/View/Panel/Tabs"))));
    for (const int game : {71, 72}) {
        const Rect area = ScreenRectOf(row(game)->sceneObject());
        EXPECT_FALSE(ScreenRectOf(window->sceneObject()).Overlaps(area)) << game;
        EXPECT_TRUE(games.Expanded(0.5F).Contains(area.Min()) && games.Expanded(0.5F).Contains(area.Max()))
            << game << " lies partly out of the list's sight";
        EXPECT_TRUE(TapPointOf(*row(game)->joinButton).has_value()) << game;
    }
    Tap("ChatToggle");
    Settle();
    EXPECT_FALSE(TapPointOf("ChatSend").has_value());
    // A line that comes while the chat is closed marks its button, until the chat is opened.
    const Ref<Animator> panel = Scenes::FindComponents<online::ChatView>().at(0)->panelAnimator;
    EXPECT_FALSE(panel->GetBool("Notify"));
    lobby.Push(R"({"name":"LobbyChatMessageAdded","value":{"message":)" + chatLine(3000, 2, "Bo", "Ready") + "}}", 1);
    const auto chat = core::Finder::FindOrThrow<online::LobbyChatProvider>();
    ASSERT_TRUE(lobbyUntil([&] { return chat->Messages.size() == 3; })) << chat->Messages.size();
    Settle();
    EXPECT_TRUE(panel->GetBool("Notify"));
    look("39_lobby_chat_unseen");
    Tap("ChatToggle");
    EXPECT_FALSE(panel->GetBool("Notify"));
    EXPECT_EQ(shownLines().size(), 3);
    Tap("ChatToggle");

    Tap("CasualQueue");
    const auto casual = core::Finder::FindOrThrow<online::CasualGameSelect>();
    ASSERT_TRUE(lobbyUntil([&] { return casual->queueSizeLabel->text == "2"; }));
    look("40_casual_queue");
    TapAndWaitFor("JoinCasual", [&] { return inQueue->load(); });
    ASSERT_TRUE(lobbyUntil([&] { return casual->inQueueLabel->ActiveSelf(); }));
    EXPECT_EQ(casual->queueSizeLabel->text, "3");
    look("41_casual_queued");
    TapAndWaitFor("LeaveCasual", [&] { return !inQueue->load(); });
    ASSERT_TRUE(lobbyUntil([&] { return !casual->inQueueLabel->ActiveSelf(); }));
    // Its Back leads to the lobby, still open beneath it.
    Tap("Back");
    Settle();
    EXPECT_FALSE(casual->Visible());
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<menus::RankedGameSelect>());
    expectLobbyButtonsInReach();
}

INSTANTIATE_TEST_SUITE_P(, LobbyChatTest, ::testing::ValuesIn(MenuDisplays()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
