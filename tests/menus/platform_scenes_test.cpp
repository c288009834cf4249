/*
 * Walks the PlayDen scenes with real taps, once for each display that MenuDisplays gives: from the
 * multiplayer menu to the landing, on to the lobby, its game list and its creation form, and back
 * again. The steps form one long path in which each tap relies on the screen the one before it
 * left open, so they can't be reordered or run alone. A scripted lobby answers the request for
 * games and records what the form sends. Along the way the fixture's helpers look at each screen
 * and check that controls in a column keep their distance.
 */
#include <gmock/gmock.h>

#include "app/scenes/change_scene.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/image.h"
#include "menus/main/game_select_menu.h"
#include "menus/platform/platform_lobby.h"
#include "menus/platform/platform_menus.h"
#include "support/engine/tap_targets.h"
#include "support/logged.h"
#include "support/menus/lobby_menus_test.h"
#include "support/menus/screen_displays.h"
#include "support/playmat/screens.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

// Denies each request before its coroutine ends, without suspending, so the answer is there as
// soon as Handle has run.
struct SceneChangeDenier final : Tracked, core::IRequestHandler<app::SceneChangeRequest> {
    Routine Handle(std::shared_ptr<app::SceneChangeRequest> request) override {
        request->Deny();
        co_return;
    }
};

/// The product's shipped scenes, entered from the multiplayer menu of "Menus", signed in as in the lobby's tests.
class PlaydenScenesTest : public LobbyMenusTest, public ::testing::WithParamInterface<Display> {
protected:
    // The display is chosen before the base set-up runs, so that what the base brings up meets the
    // parameter's size and density from its start.
    void SetUp() override {
        UseDisplay(GetParam());
        LobbyMenusTest::SetUp();
    }

    // Puts this product's prefix before the name, so that "lobby" is looked at as "playden_lobby"
    // and can't be mistaken for another suite's screen.
    void look(const std::string& screen) { LookAt(GetParam(), "playden_" + screen, "playden|menus|setup|lobby"); }

    // Waits until the scene is the active one and its home dialog can be found and is visible. The
    // name alone would not do, since the dialog is looked up anew on each step and may be missing
    // while the scene comes up.
    template <class Home>
    bool arrivedAt(const std::string& scene) {
        const bool there = StepUntil([&] {
            const auto home = core::Finder::TryFind<Home>();
            return Scenes::ActiveName() == scene && home && home->Visible();
        });
        // Settles after a timeout too; the result was taken before, so what happens while settling
        // can't change it.
        Settle();
        return there;
    }

    static bool shown(const Ref<Button>& button) { return button->sceneObject().ActiveSelf(); }

    /// Each control stands clear of the next one below it, by at least 1 mm at the display's density.
    static void expectApart(std::initializer_list<const char*> column) {
        // A millimetre is 1/25.4 of an inch, so at 254 dpi the clearance comes to 10 pixels.
        const float clearance = 1 / 25.4F * GetParam().dpi;
        const char* above = nullptr;
        for (const char* name : column) {
            // The first name has nothing above it, so a column of three names is checked as two
            // pairs.
            if (above) {
                const Ref<SceneObject> upper = Scenes::Find(above), lower = Scenes::Find(name);
                // A missing control ends this helper before either reference is used, but the
                // calling test runs on.
                ASSERT_TRUE(upper && lower) << above << " " << name;
                // Screen y grows upwards: the gap runs from the upper control's bottom edge to the
                // lower one's top. With a bottom at 300 and a top at 285 the gap is 15, and
                // overlapping controls give a negative one.
                EXPECT_GE(ScreenRectOf(*upper).y - ScreenRectOf(*lower).YMax(), clearance) << above << " over " << name;
            }
            above = name;
        }
    }
};

TEST_P(PlaydenScenesTest, TheLandingAndTheLobbyAreReachedFromTheMultiplayerMenuAndLeadBackToIt) {
    // Every change of scene here is forced, past any denial.
    SceneChangeDenier denier;
    // The denier is a local of the test and stays subscribed to its end, so that the way back is
    // forced as well as the way in.
    FindOrThrow<app::SceneChangeEndorser>()->Subscribe(denier);
    Tap("Multiplayer");
    look("multiplayer_menu");
    Tap("PlayDen");
    ASSERT_TRUE(arrivedAt<PlaydenLandingSelectMenu>("Landing_Phone"));
    expectApart({"ToLobby", "Explore", "Companions", "Vitral", "PlaydenLandingSelectMenu/Content/View/Panel/Back"});
    look("landing");
    Tap("Explore");
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenExploreGamesMenu>());
    // The explore dialog opens over the landing and doesn't replace it, so closing it is enough to
    // go on tapping the landing's own buttons.
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenLandingSelectMenu>());
    look("explore");
    Tap("Close");
    EXPECT_FALSE(DialogRenderer::IsOpen<PlaydenExploreGamesMenu>());
    Tap("Vitral");
    EXPECT_THAT(device->openedAddresses, ::testing::ElementsAre(PlaydenLandingSelectMenu::VitralAddress));
    EXPECT_EQ(Logged::Take("Event_LanchVitral"), 1);
    Tap("Companions");
    ASSERT_TRUE(arrivedAt<PlaydenCompanionsMenu>("Companions_Phone"));
    Tap("Back");
    ASSERT_TRUE(arrivedAt<PlaydenLandingSelectMenu>("Landing_Phone"));

    Tap("ToLobby");
    ASSERT_TRUE(arrivedAt<PlaydenLobbySelectMenu>("Lobby_Phone"));
    expectApart({"FindGame", "Chat", "ToLanding"});
    look("lobby");
    Tap("Chat");
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenChatView>());
    look("chat");
    Tap("Close");
    EXPECT_FALSE(DialogRenderer::IsOpen<PlaydenChatView>());

    // Set before FindGame is tapped, because opening the list is what asks for the games. Frames
    // of another name get no reply, and the one game listed has the id 5 that row(5) looks for.
    lobby.SetAnswer([](const std::string& frame) -> std::vector<std::string> {
        if (!frame.starts_with(R"({"name":"GetAllLobbyGames")")) return {};
        return {R"({"name":"AllLobbyGameList","value":{"games":[)" + LobbyFrames::Game(5, 2, {{2, "Bo"}}) + "]}}"};
    });
    Tap("FindGame");
    ASSERT_TRUE(lobbyUntil([] { return screen().GameListInitialized(); }));
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenRankedGameSelect>());
    EXPECT_TRUE(row(5));
    // The product creates its games with its own form; the menus' seat-by-seat form is not in its scene.
    EXPECT_FALSE(TapPointOf("SeatBySeat"));

    look("find_game");
    Tap("CreateGame");
    ASSERT_TRUE(DialogRenderer::IsOpen<PlaydenCreateGameMenu>());
    const auto create = FindOrThrow<PlaydenCreateGameMenu>();
    // Entry 1 is the game that the request below names as "Dravik". It has one toggle and one
    // choice, and the step lets the form rebuild itself for it.
    create->gameDropdown->SetValue(1);
    Step();
    ASSERT_TRUE(create->CurrentConfig());
    EXPECT_FALSE(shown(create->ThreePlayersButton));
    EXPECT_FALSE(shown(create->TwoAIPlayersButton));
    EXPECT_FALSE(shown(create->CasualButton));
    EXPECT_EQ(create->toggleContainer->ChildCount(), 1);
    EXPECT_EQ(create->customChoiceContainer->ChildCount(), 1);
    Settle();
    // Under its title the form's rows stand apart, the game's options last.
    EXPECT_EQ(Scenes::Find("PlaydenCreateGameMenu/Content/View/Panel/Title")->GetComponent<RichLabel>()->text,
              core::L::LT("setup.create.title"));
    expectApart({"PlaydenCreateGameMenu/Content/View/Panel/Title", "GameChoice", "Humans/Two", "Computers/None",
                 "Kind/Live", "Options/Toggles", "PlaydenCreateGameMenu/Content/View/Panel/Create"});
    look("create_game");
    // The player's own choices go with the request, which names the chosen game.
    const auto click = [&](const Selectable& control) {
        // Clicks where the control can really be tapped and doesn't call its handler, so a control
        // without a tap point fails here. The assertion leaves only this lambda.
        const auto at = TapPointOf(control);
        ASSERT_TRUE(at);
        user.Click(*at);
        Settle();
    };
    click(*create->toggleContainer->Child(0).sceneObject().GetComponent<MatchConfigToggleRenderer>()->toggle);
    Transform& boards = *create->customChoiceContainer->Child(0)
                             .sceneObject()
                             .GetComponent<MatchConfigStringChoiceRenderer>()
                             ->optionContainer;
    // Like every other chip, the chosen one carries a check and is not pressed again.
    const auto marked = [&](int option) {
        // The check is read from the alpha of the "Chosen" image, since the object is there on
        // unchosen chips too. The result is compared with the button's state, so each call checks
        // that the two agree.
        const Transform& chip = boards.Child(option);
        const bool checked = chip.Find("Chosen")->GetComponent<Image>()->color.a > 0;
        EXPECT_EQ(checked, !chip.sceneObject().GetComponent<Button>()->Interactable()) << option;
        return checked;
    };
    EXPECT_TRUE(marked(0)) << "the default";
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(boards.Child(1).sceneObject().GetComponentInChildren<RichLabel>()->text,
              core::L::LT("playden.option.board.large"));
    // Choosing the second board has to clear the first as well, as the next two checks show.
    click(*boards.Child(1).sceneObject().GetComponent<Button>());
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    Tap("Create");
    // The frame reaches the lobby some time after the tap; the wait also makes sure that there is
    // an element 0 to read.
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("CreateLobbyGame").empty(); }));
    // The toggle travels as the string "True" and not as a JSON boolean, and the board as its key,
    // not as the translated text on the chip. The substring fixes the order of the fields too.
    EXPECT_THAT(lobby.ReceivedNamed("CreateLobbyGame")[0],
                ::testing::HasSubstr(R"("playerOptions":{},"options":{"quickTurns":"True",)"
                                     R"("board":"playden.option.board.large"},"game":"Dravik"}})"));
    // Another game on the same open form: the seats, the kind of play and the password must follow
    // the new choice, with nothing left over from the one before. Here three players are offered
    // but not four.
    create->gameDropdown->SetValue(2);
    Step(2);
    EXPECT_FALSE(create->password->sceneObject().ActiveSelf());
    EXPECT_FALSE(shown(create->LiveButton));
    EXPECT_FALSE(shown(create->OneAIPlayersButton));
    EXPECT_TRUE(shown(create->ZeroAIPlayersButton));
    EXPECT_TRUE(shown(create->ThreePlayersButton));
    EXPECT_FALSE(shown(create->FourPlayersButton));
    EXPECT_EQ(create->customChoiceContainer->ChildCount(), 0);
    // A kind of option that the game does not have takes no room on the form.
    EXPECT_TRUE(create->toggleContainer->sceneObject().ActiveSelf());
    EXPECT_FALSE(create->customChoiceContainer->sceneObject().ActiveSelf());
    // For entry 0 the row of toggles goes too, though it was there for both games before.
    create->gameDropdown->SetValue(0);
    Step(2);
    EXPECT_FALSE(create->toggleContainer->sceneObject().ActiveSelf());

    Tap("Back");
    ASSERT_TRUE(DialogRenderer::IsOpen<PlaydenRankedGameSelect>());
    // The first Back went from the form to the list; this one closes the list, and the connection
    // to the lobby goes with it.
    Tap("Back");
    EXPECT_FALSE(DialogRenderer::IsOpen<PlaydenRankedGameSelect>());
    EXPECT_FALSE(screen().Socket());
    Tap("ToLanding");
    ASSERT_TRUE(arrivedAt<PlaydenLandingSelectMenu>("Landing_Phone"));
    Tap("Back");
    ASSERT_TRUE(arrivedAt<GameSelectMenu>("Menus"));
}

// The display's name becomes the end of the test's name, so the names must differ from each other
// and hold only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(, PlaydenScenesTest, ::testing::ValuesIn(MenuDisplays()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
