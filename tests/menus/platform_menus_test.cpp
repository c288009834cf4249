/*
 * Checks the platform's own menus: the landing and lobby scenes with the changes between them, the
 * chooser of rule books, the menu that creates a game and the lobby's list of open games. Scenes,
 * configurations and menus are mostly written as JSON by the tests, either as assets that a scene
 * change loads or as objects built on the spot. Three fixtures share this: one for scene changes
 * and rules, one that builds the create-game menu with two configurations, and one that runs the
 * lobby scene against the lobby test server. A scene change runs over several frames, so the tests
 * step until the new home menu is visible before they tap.
 */
#include <gmock/gmock.h>

#include "app/scenes/playden_scenes.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/base/exceptions.h"
#include "menus/catalog/rules_choice_dialog.h"
#include "menus/platform/platform_lobby.h"
#include "menus/platform/platform_menus.h"
#include "menus/rules/rules_dialog.h"
#include "support/menus/lobby_menus_test.h"
#include "support/menus/menus_test.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

// Builds the JSON of one button, placed y units from the middle line of its parent's layout
// position, whose click runs the menu method named by call. The texts go in unescaped, so they
// must not hold quotes.
std::string button(const std::string& name, const std::string& call, int y) {
    return R"({"name": ")" + name + R"(", "use": "widgets/button", "with": {"key": "menus.back", "at": [0, )" +
           std::to_string(y) + R"(], "onClick": ")" + call + R"("}})";
}

/// A scene of the product with its home menu, the menu's buttons and one more dialog.
std::string productScene(const std::string& menu, const std::vector<std::string>& buttons, const std::string& other) {
    std::string children;
    // The comma goes before each button but the first, because JSON allows none after the last.
    for (const auto& each : buttons) children += (children.empty() ? "" : ", ") + each;
    // The names of the two menu types become component keys in the JSON: with "PlaydenChatView" as
    // the other one, the second dialog reads "PlaydenChatView": {"animator": "Content"}. The home
    // menu's panel gets the buttons as its children.
    return R"({"children": [
        {"use": "templates/pools"},
        {"use": "templates/event_system"},
        {"name": "Menus", "use": "widgets/screen", "with": {"order": 10}, "tag": "FastFind", "DialogRendererStack": {},
         "children": [
            {"name": "Home", "use": "menus/widgets/menu_dialog", ")" +
           menu + R"(": {"animator": "Content"},
             "override": {"Panel": {"children": [)" +
           children + R"(]}}},
            {"name": "Other", "use": "menus/widgets/menu_dialog", ")" +
           other + R"(": {"animator": "Content"}},
            {"use": "templates/ui/click_shield"}
         ]}
    ]})";
}

class PlatformMenusTest : public MenusTest {
protected:
    void SetUp() override {
        LaunchShippedMenus();
        // As the product's start-up names them on a phone.
        auto& scenes = app::PlaydenScenes::Get();
        // The extension turns "Landing" into "Landing_Phone", which is why the assets written
        // below carry that ending. Change one without the other and the scene change finds no
        // scene.
        scenes.Landing = app::PlaydenScenes::WithPhoneExtension("Landing");
        scenes.Lobby = app::PlaydenScenes::WithPhoneExtension("Lobby");
        WriteAsset("scenes/Landing_Phone.json", productScene("PlaydenLandingSelectMenu",
                                                             {button("ToLobby", "Event_GoToLobby", 200),
                                                              button("Explore", "Event_OpenExploreGames", 50),
                                                              button("Vitral", "Event_LaunchVitral", -100)},
                                                             "PlaydenExploreGamesMenu"));
        WriteAsset("scenes/Lobby_Phone.json", productScene("PlaydenLobbySelectMenu",
                                                           {button("ToLanding", "Event_ReturnToLanding", 200),
                                                            button("Chat", "Event_GoToChat", 50)},
                                                           "PlaydenChatView"));
    }

    // Steps until the scene is active and its home menu, of type Home, is visible. TryFind is
    // needed because the menu does not exist for part of the change, when a lookup that throws
    // would end the test.
    template <class Home>
    bool arrivedAt(const std::string& scene) {
        return StepUntil([&] {
            const auto home = core::Finder::TryFind<Home>();
            return Scenes::ActiveName() == scene && home && home->Visible();
        });
    }
};

TEST_F(PlatformMenusTest, TheLandingAndLobbyMenusChangeSceneAndShowTheNewHomeMenu) {
    // Execute only starts the change; the steps taken in arrivedAt carry it through.
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Landing));
    ASSERT_TRUE(arrivedAt<PlaydenLandingSelectMenu>("Landing_Phone"));
    Settle();

    Tap("Explore");
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenExploreGamesMenu>());
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenLandingSelectMenu>()) << "no jump: the landing menu stays";
    FindOrThrow<PlaydenExploreGamesMenu>()->Hide();
    Settle();

    Tap("Vitral");
    // The test device records the address instead of leaving the menus, so the next tap still
    // finds the landing scene.
    EXPECT_THAT(device->openedAddresses, ::testing::ElementsAre("vitral://launched=plon"));
    EXPECT_EQ(Logged::Take("Event_LanchVitral"), 1);

    Tap("ToLobby");
    // The lobby has a home menu of another type, so both the scene's name and the type have to
    // match before its buttons are tapped.
    ASSERT_TRUE(arrivedAt<PlaydenLobbySelectMenu>("Lobby_Phone"));
    Settle();
    Tap("Chat");
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenChatView>());
    FindOrThrow<PlaydenChatView>()->Hide();
    Settle();
    Tap("ToLanding");
    ASSERT_TRUE(arrivedAt<PlaydenLandingSelectMenu>("Landing_Phone"));
}

TEST_F(PlatformMenusTest, ADialogThatTheSceneLacksFailsWithTheLookupsError) {
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Landing));
    ASSERT_TRUE(arrivedAt<PlaydenLandingSelectMenu>("Landing_Phone"));
    Settle();
    // Gone at once, with no step needed, so the handler called below can no longer find the
    // dialog.
    DestroyImmediate(FindOrThrow<PlaydenExploreGamesMenu>()->sceneObject());
    const auto landing = FindOrThrow<PlaydenLandingSelectMenu>();
    // Called directly and not by a tap, so that the exception comes straight to the test.
    EXPECT_THROW(landing->Event_OpenExploreGames(), Exception);

    // A scene without a home menu fails the change's last step.
    WriteAsset("scenes/Homeless.json", R"({"children": []})");
    commands::CommandUtil::Execute(ChangeToHomeOf("Homeless"));
    // The scene itself loads and becomes active; only the search for its home menu fails
    // afterwards. That happens while the change is running, so the error is looked for in the log
    // and not caught here.
    ASSERT_TRUE(StepUntil([] { return Scenes::ActiveName() == "Homeless"; }));
    ASSERT_TRUE(StepUntil([] { return Logged::Take("Could not find") == 1; }));
}

TEST_F(PlatformMenusTest, EachRuleBookOfTheChooserOpensTheRulesUntilTheChooserIsGone) {
    // The buttons are built apart from the chooser, so they outlive it and can still be raised
    // after it is destroyed.
    const auto books = Build(R"({"children": [{"name": "Base", "Button": {}}, {"name": "More", "Button": {}}]})");
    const auto base = books->transform().Find("Base")->GetComponent<Button>();
    const auto more = books->transform().Find("More")->GetComponent<Button>();
    const auto chooser = Build(R"({"use": "menus/widgets/menu_dialog", "RulesChoiceDialog": {"animator": "Content"}})");
    const auto dialog = chooser->GetComponent<RulesChoiceDialog>();
    // Filled in before the steps below, in which the chooser puts its handlers on these buttons.
    dialog->rulesCollections = {{.Button = base}, {.IsExpansion = true, .Button = more}};
    Step(2);
    // Presses, waits up to three seconds for the rules and reports whether they opened. Open rules
    // are closed again, so that each call starts without them and cannot count the last call's
    // dialog. When nothing opens, the whole wait has to pass.
    const auto opensRules = [&](const std::function<void()>& press) {
        press();
        const bool opened = StepUntil([] { return DialogRenderer::IsOpen<RulesDialog>(); }, 3);
        if (opened) FindOrThrow<RulesDialog>()->GoBack();
        Settle();
        return opened;
    };
    EXPECT_TRUE(opensRules([&] { more->onClick.Raise(); }));
    EXPECT_TRUE(opensRules([&] { dialog->SelectRules(0); }));
    // With two books the valid indexes are 0 and 1; the first one past the end and a negative one
    // are both refused.
    EXPECT_THROW(dialog->SelectRules(2), ArgumentOutOfRangeException);
    EXPECT_THROW(dialog->SelectRules(-1), ArgumentOutOfRangeException);

    // Going, the chooser takes every handler off its buttons, not only its own.
    int otherClicks = 0;
    const Subscription other = base->onClick.Subscribe([&] { ++otherClicks; });
    Destroy(chooser);
    // Destroy takes effect only in the following steps, so the click has to wait for them.
    Step(2);
    EXPECT_FALSE(opensRules([&] { base->onClick.Raise(); }));
    EXPECT_EQ(otherClicks, 0);
}

}  // namespace
}  // namespace kvr::testing

namespace kvr::testing {
namespace {

class PlaydenCreateGameMenuTest : public MenusTest {
protected:
    void SetUp() override {
        LaunchMenus();
        // This configuration names no limits and no options, and with it the menu shows all its
        // buttons. The next one limits nearly everything.
        WriteAsset("configs/fensk.json", R"({"type": "plon.data.configs.GameConfiguration", "client": "Fensk"})");
        // The key "board" is used by a toggle and by a choice on purpose: the request can carry
        // only one value for it, and the last test shows which one wins.
        WriteAsset("configs/dravik.json", R"({
            "type": "plon.data.configs.GameConfiguration", "client": "Dravik", "maxHumanPlayers": 2, "maxAIPlayers": 1,
            "allowPasswordGame": false, "allowedGameModes": ["Live"],
            "toggles": [{"key": "fast", "label": "dravik.fast"}, {"key": "board", "label": "dravik.board"}],
            "stringCustomChoices": [{"key": "board", "label": "dravik.boardSize", "defaultValue": "small", "options": ["small", "large"]}]})");
        Build(R"({"name": "Configs", "tag": "FastFind",
            "GameConfigurationProvider": {"configurations": ["configs/fensk", "configs/dravik"]}})");
        std::string buttons;
        // These names have to match those in the bindings below, where "Two:Button" means the
        // Button component of the child named Two.
        for (const char* name : {"Two", "Three", "Four", "None", "One", "Both", "Casual", "Live", "Create"}) {
            buttons += std::string(buttons.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "Button": {}})";
        }
        // The two templates start inactive and lie outside the containers "Toggles" and "Choices",
        // so whatever is counted inside those was made for a configuration.
        menu = Build(R"({"name": "CreateGame", "PlaydenCreateGameMenu": {
            "TwoPlayersButton": "Two:Button", "ThreePlayersButton": "Three:Button", "FourPlayersButton": "Four:Button",
            "ZeroAIPlayersButton": "None:Button", "OneAIPlayersButton": "One:Button", "TwoAIPlayersButton": "Both:Button",
            "CasualButton": "Casual:Button", "LiveButton": "Live:Button", "CreateGameButton": "Create:Button",
            "password": "Password:InputField", "toggleContainer": "Toggles", "customChoiceContainer": "Choices",
            "toggleTemplate": "ToggleTemplate:MatchConfigToggleRenderer",
            "stringCustomChoiceTemplate": "ChoiceTemplate:MatchConfigStringChoiceRenderer", "animator": "Fader"},
          "children": [{"name": "Fader", "use": "widgets/fader"}, )" +
                     buttons + R"(, {"name": "Password", "InputField": {}}, {"name": "Toggles"}, {"name": "Choices"},
            {"name": "ToggleTemplate", "active": false, "MatchConfigToggleRenderer": {"label": "Label:RichLabel", "toggle": "Switch:Toggle"},
             "children": [{"name": "Label", "RichLabel": {}}, {"name": "Switch", "Toggle": {}}]},
            {"name": "ChoiceTemplate", "active": false,
             "MatchConfigStringChoiceRenderer": {"label": "Label:RichLabel", "optionContainer": "Row", "optionTemplate": "Option:Button"},
             "children": [{"name": "Label", "RichLabel": {}}, {"name": "Row"},
                          {"name": "Option", "active": false, "Button": {}, "children": [{"name": "Text", "RichLabel": {}}]}]}]})")
                   ->GetComponent<PlaydenCreateGameMenu>();
        Step(2);
    }

    // Reads the button's own active flag, which is what the menu switches to hide a choice.
    static bool shown(const Ref<Button>& button) { return button->sceneObject().ActiveSelf(); }
    // Counts the direct children. Rows that a change removes may still count until the next step,
    // so the tests step once before they expect fewer.
    int children(const char* container) const { return menu->transform().Find(container)->ChildCount(); }

    Ref<PlaydenCreateGameMenu> menu;
};

TEST_F(PlaydenCreateGameMenuTest, TheChosenGamesConfigurationHidesWhatItDoesNotAllowAndShowsItsOptions) {
    EXPECT_THAT(menu->ownedClientMap,
                ::testing::ElementsAre(::testing::Pair(0, "Fensk"), ::testing::Pair(1, "Dravik"),
                                       ::testing::Pair(2, "Pemmet"), ::testing::Pair(3, "Vandle")));
    // The index is a key of the map checked above: 1 is "Dravik", the game with the limits.
    menu->Event_OnGameChanged(1);
    ASSERT_TRUE(menu->CurrentConfig());
    // Each check follows from one setting: at most two human players hides three and four, at most
    // one computer player hides two, "Live" as the only mode hides the casual button, and a game
    // without passwords hides the field.
    EXPECT_TRUE(shown(menu->TwoPlayersButton));
    EXPECT_FALSE(shown(menu->ThreePlayersButton));
    EXPECT_FALSE(shown(menu->FourPlayersButton));
    EXPECT_TRUE(shown(menu->ZeroAIPlayersButton));
    EXPECT_TRUE(shown(menu->OneAIPlayersButton));
    EXPECT_FALSE(shown(menu->TwoAIPlayersButton));
    EXPECT_FALSE(shown(menu->CasualButton));
    EXPECT_TRUE(shown(menu->LiveButton));
    EXPECT_FALSE(menu->password->sceneObject().ActiveSelf());
    // The four seats chosen before are hidden now: the nearest shown count takes their place, marked as chosen.
    EXPECT_EQ(menu->NumberOfPlayers(), 2);
    EXPECT_EQ(menu->NumberOfAIPlayers(), 0);
    // The button of the chosen count cannot be pressed, so a disabled button is how the menu marks
    // the choice.
    EXPECT_FALSE(menu->TwoPlayersButton->Interactable());
    EXPECT_EQ(children("Toggles"), 2);
    EXPECT_EQ(children("Choices"), 1);
    // One view an option, in the configuration's order.
    const auto toggleLabel = [&](int row) {
        return menu->toggleContainer->Child(row).sceneObject().GetComponent<MatchConfigToggleRenderer>()->label->Text();
    };
    EXPECT_EQ(toggleLabel(0), core::L::LT("dravik.fast"));
    EXPECT_EQ(toggleLabel(1), core::L::LT("dravik.board"));

    // Another game's options replace these.
    menu->Event_OnGameChanged(0);
    // Lets the rows of the previous game go before they are counted.
    Step(1);
    EXPECT_TRUE(shown(menu->FourPlayersButton));
    EXPECT_TRUE(shown(menu->TwoAIPlayersButton));
    EXPECT_TRUE(shown(menu->CasualButton));
    EXPECT_TRUE(menu->password->sceneObject().ActiveSelf());
    EXPECT_EQ(children("Toggles"), 0);
    EXPECT_EQ(children("Choices"), 0);
    // So do two computers, which that game hides again.
    menu->SetTwoAIPlayers();
    menu->Event_OnGameChanged(1);
    EXPECT_EQ(menu->NumberOfPlayers(), 2);
    // Two computers were chosen, and this game allows one, so the count drops to the nearest
    // button still shown: 1, not 0. The marks on the two buttons follow the new count.
    EXPECT_EQ(menu->NumberOfAIPlayers(), 1);
    EXPECT_FALSE(menu->OneAIPlayersButton->Interactable());
    EXPECT_TRUE(menu->ZeroAIPlayersButton->Interactable());
    menu->Event_OnGameChanged(0);
    Step(1);

    // A game without a configuration keeps what the set-up shows.
    menu->Event_OnGameChanged(1);
    // Coming straight from the limited game, the menu has that game's buttons and rows on show.
    // Index 2 has no configuration, so CurrentConfig becomes empty while the hidden buttons and
    // the two toggles stay as they were.
    menu->Event_OnGameChanged(2);
    // The failed lookup is logged; the entry is taken here because it is expected.
    Logged::Take("Client Pemmet not found");
    EXPECT_FALSE(menu->CurrentConfig());
    EXPECT_FALSE(shown(menu->FourPlayersButton));
    Step(1);
    EXPECT_EQ(children("Toggles"), 2);
}

TEST_F(PlaydenCreateGameMenuTest, TheRequestCarriesTheChosenGamesOptionsTheChoiceWinningAKeyUntilTheMenuShowsAgain) {
    menu->Event_OnGameChanged(1);
    online::CreateLobbyGame request;
    menu->addMatchMetadataAndOptions(request);
    ASSERT_TRUE(request.options);
    // The untouched toggle "fast" is sent as the text "False". For "board" the choice's default,
    // "small", takes the place of the toggle's value, so the key appears once.
    EXPECT_THAT(*request.options,
                ::testing::ElementsAre(::testing::Pair("fast", "False"), ::testing::Pair("board", "small")));
    EXPECT_FALSE(request.PlayerMetadata);

    // Showing the menu again forgets the chosen game, so nothing of its options may reach the next
    // request.
    commands::CommandUtil::Execute(menu->Show());
    ASSERT_TRUE(StepUntil([&] { return menu->Visible(); }));
    Settle();
    EXPECT_FALSE(menu->CurrentConfig());
    // A fresh request, since the first one already holds options and would hide whether new ones
    // were added.
    online::CreateLobbyGame again;
    menu->addMatchMetadataAndOptions(again);
    EXPECT_FALSE(again.options);
}

}  // namespace
}  // namespace kvr::testing

namespace kvr::testing {
namespace {

/// The product's lobby scene: its home menu with the find-game entry over the platform's live lobby, signed in as
/// in the lobby's tests.
class PlaydenFindGameTest : public LobbyMenusTest {
protected:
    void SetUp() override {
        LobbyMenusTest::SetUp();
        // Set after the base set-up, and without the phone extension, so the scene written below
        // bears exactly this name.
        app::PlaydenScenes::Get().Lobby = "FindGameLobby";
        // The ready-made lobby list is reused with its own component set to null and
        // PlaydenRankedGameSelect in its place, which needs its own bindings to the rows, the
        // scroll view and the note for an empty list. The error dialog and the spinner are part of
        // the scene because the platform's lobby uses them.
        WriteAsset("scenes/FindGameLobby.json", R"({"children": [
            {"use": "templates/pools"},
            {"use": "templates/event_system"},
            {"name": "Menus", "use": "widgets/screen", "with": {"order": 10}, "tag": "FastFind", "DialogRendererStack": {},
             "children": [
                {"name": "Home", "use": "menus/widgets/menu_dialog", "PlaydenLobbySelectMenu": {"animator": "Content"},
                 "override": {"Panel": {"children": [)" +
                                                    button("FindGame", "Event_OpenFindGame", 0) + R"(]}}},
                {"use": "menus/lobby/ranked_game_select", "RankedGameSelect": null, "PlaydenRankedGameSelect": {
                    "animator": "Content", "client": "plon", "listContainer": "Rows", "rowTemplate": "Row:OnlineGameMenuItem",
                    "scrollView": "Games:ScrollView", "noAvailableGames": "NoGames"}},
                {"use": "templates/ui/error_dialog"},
                {"use": "templates/ui/spinner"},
                {"use": "templates/ui/click_shield"}
             ]}
        ]})");
    }
};

TEST_F(PlaydenFindGameTest, TheLobbyMenusFindGameListsTheOpenGamesOfEveryClientOverTheMenu) {
    // Only a request for the games of all clients gets a list; any other frame is left without an
    // answer. A menu that asked for its own client's games would never see its list filled, and
    // the wait below would fail.
    lobby.SetAnswer([](const std::string& frame) -> std::vector<std::string> {
        if (!frame.starts_with(R"({"name":"GetAllLobbyGames")")) return {};
        // The two games differ in size and mode, and both have to appear as rows.
        return {R"({"name":"AllLobbyGameList","value":{"games":[)" + LobbyFrames::Game(5, 2, {{2, "Bo"}}) + "," +
                LobbyFrames::Game(6, 4, {{3, "Cy"}}, "Casual") + "]}}"};
    });
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Lobby));
    ASSERT_TRUE(StepUntil([] {
        // The menu is missing while the scene loads, so the lookup must not throw, and both the
        // scene and the menu are checked at each step.
        const auto home = core::Finder::TryFind<PlaydenLobbySelectMenu>();
        return Scenes::ActiveName() == "FindGameLobby" && home && home->Visible();
    }));
    Settle();

    Tap("FindGame");
    // Waits for the server's list to be taken in; before that the rows say nothing about what was
    // asked.
    ASSERT_TRUE(lobbyUntil([] { return screen().GameListInitialized(); }));
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenRankedGameSelect>());
    EXPECT_TRUE(DialogRenderer::IsOpen<PlaydenLobbySelectMenu>()) << "no jump: the home menu stays";
    EXPECT_EQ(screen().Rows().size(), 2U);
    EXPECT_TRUE(row(5) && row(6));
    // Opening the list asks for it once. A second request would mean that the menu loads it twice.
    EXPECT_EQ(lobby.ReceivedNamed("GetAllLobbyGames").size(), 1U);
    EXPECT_TRUE(lobby.ReceivedNamed("GetLobbyGames").empty()) << "not this client's games only";
}

}  // namespace
}  // namespace kvr::testing
