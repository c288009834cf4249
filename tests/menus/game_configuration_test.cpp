/*
 * Loads game configurations from JSON assets and checks their defaults, the options they write
 * into a lobby request, the lookup by client and the views that edit them. Options are part of the
 * loaded record: a view holds a reference to one and changes it in place, and AddToMatch later
 * writes its current value into the request as text. Two small assets serve the tests, one with
 * nothing but a client name and one that sets most fields.
 */
#include <gmock/gmock.h>

#include "core/localization/l.h"
#include "engine/assets/resources.h"
#include "menus/platform/game_configuration.h"
#include "support/logged.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;

class GameConfigurationTest : public MenusTest {
protected:
    // The Fensk record names just its client, so whatever else it reports is a default. In the
    // Dravik record a toggle and a string choice share the key "board" on purpose, to show which
    // of the two wins.
    void SetUp() override {
        LaunchMenus();
        WriteAsset("configs/fensk.json", R"({"type": "plon.data.configs.GameConfiguration", "client": "Fensk"})");
        WriteAsset("configs/dravik.json", R"({
            "type": "plon.data.configs.GameConfiguration", "client": "Dravik", "maxHumanPlayers": 2, "allowPasswordGame": false,
            "allowedGameModes": ["Live"],
            "toggles": [
              {"key": "fast", "label": "dravik.fast", "toggleValue": true, "isPlayerMetadata": true},
              {"key": "board", "label": "dravik.board"}
            ],
            "stringCustomChoices": [
              {"key": "board", "label": "dravik.boardSize", "defaultValue": "small", "options": ["small", "large"]}
            ]})");
    }

    // Builds a request as creating a lobby would, by letting the options write themselves in the
    // order of AllOptions. That order matters when two of them have the same key.
    static online::CreateLobbyGame requestFor(GameConfiguration& configuration) {
        online::CreateLobbyGame request;
        for (IMatchConfigValue* option : configuration.AllOptions()) option->AddToMatch(request);
        return request;
    }
};

TEST_F(GameConfigurationTest, ANewRecordOffersFourSeatsTwoComputersAPasswordAndBothModesWithoutOptions) {
    const auto fensk = Resources::Load<GameConfiguration>("configs/fensk");
    ASSERT_TRUE(fensk);
    EXPECT_EQ(fensk->MaxHumanPlayers(), 4);
    EXPECT_EQ(fensk->MaxAIPlayers(), 2);
    EXPECT_TRUE(fensk->AllowPasswordGame());
    EXPECT_TRUE(fensk->IsGameModeAllowed(GameMode::Casual));
    EXPECT_TRUE(fensk->IsGameModeAllowed(GameMode::Live));
    const auto request = requestFor(*fensk);
    // Without options the two maps are not created at all, which differs from being present and
    // empty.
    EXPECT_FALSE(request.options);
    EXPECT_FALSE(request.PlayerMetadata);
}

// The flag isPlayerMetadata sends "fast" to the player's metadata, and "board" goes to the match
// options. The toggle writes "False" for "board" first, then the string choice overwrites it with
// "large".
TEST_F(GameConfigurationTest, EachOptionWritesItselfUnderItsKeyAndTheLaterOfAKeyWins) {
    const auto dravik = Resources::Load<GameConfiguration>("configs/dravik");
    EXPECT_FALSE(dravik->IsGameModeAllowed(GameMode::Casual));
    ASSERT_EQ(dravik->AllOptions().size(), 3U);
    dravik->StringCustomChoices()[0].SetValue("large");
    const auto request = requestFor(*dravik);
    EXPECT_THAT(request.PlayerMetadata, ::testing::Optional(::testing::ElementsAre(::testing::Pair("fast", "True"))));
    EXPECT_THAT(request.options, ::testing::Optional(::testing::ElementsAre(::testing::Pair("board", "large"))));

    dravik->Toggles()[0].SetValue(false);
    // Removing the string choice uncovers the toggle's value, so "board" becomes "False". A toggle
    // that is off is still written, not left out.
    dravik->StringCustomChoices().clear();
    const auto toggled = requestFor(*dravik);
    EXPECT_THAT(toggled.PlayerMetadata, ::testing::Optional(::testing::ElementsAre(::testing::Pair("fast", "False"))));
    EXPECT_THAT(toggled.options, ::testing::Optional(::testing::ElementsAre(::testing::Pair("board", "False"))));
}

// The provider is given asset paths but is asked by client name. An unknown client yields a null
// reference and one log line, so callers have to check the result.
TEST_F(GameConfigurationTest, TheProviderFindsTheListedConfigurationsByClientAndWarnsOfOthers) {
    const auto provider = Build(R"({"name": "Configs", "tag": "FastFind",
        "GameConfigurationProvider": {"configurations": ["configs/fensk", "configs/dravik"]}})")
                              ->GetComponent<GameConfigurationProvider>();
    EXPECT_EQ(provider->Get("Dravik")->MaxHumanPlayers(), 2);
    EXPECT_EQ(provider->Get("Fensk")->Client(), "Fensk");
    EXPECT_FALSE(provider->Get("Vandle"));
    EXPECT_EQ(Logged::Take("[GameConfigurationProvider] Client Vandle not found"), 1);
}

TEST_F(GameConfigurationTest, TheViewsShowTheOptionsAndKeepThemAtWhatThePlayerChose) {
    const auto dravik = Resources::Load<GameConfiguration>("configs/dravik");
    const auto root = Build(R"({"children": [
        {"name": "Toggle", "MatchConfigToggleRenderer": {"label": "Label:RichLabel", "toggle": "Switch:Toggle"},
         "children": [{"name": "Label", "RichLabel": {}}, {"name": "Switch", "Toggle": {}}]},
        {"name": "Choice", "MatchConfigStringChoiceRenderer": {"label": "Label:RichLabel", "optionContainer": "Row", "optionTemplate": "Option:Button"},
         "children": [{"name": "Label", "RichLabel": {}}, {"name": "Row"},
                      {"name": "Option", "active": false, "Button": {}, "children": [{"name": "Text", "RichLabel": {}}]}]}]})");
    const auto toggleView = root->transform().Find("Toggle")->GetComponent<MatchConfigToggleRenderer>();
    // A reference into the record, not a copy. Switching the view's toggle must show up here,
    // since the request is later built from the record.
    ToggleConfigValue& fast = dravik->Toggles()[0];
    toggleView->Render(fast);
    EXPECT_EQ(toggleView->label->Text(), core::L::LT("dravik.fast"));
    EXPECT_TRUE(toggleView->toggle->IsOn());
    toggleView->toggle->SetIsOn(false);
    EXPECT_FALSE(fast.Value());

    const auto choiceView = root->transform().Find("Choice")->GetComponent<MatchConfigStringChoiceRenderer>();
    StringCustomChoiceConfigValue& board = dravik->StringCustomChoices()[0];
    choiceView->Render(board);
    EXPECT_EQ(choiceView->label->Text(), core::L::LT("dravik.boardSize"));
    EXPECT_EQ(board.Value(), "small");
    // Two options make two buttons in the row. The template is inactive and stands beside the row,
    // so it does not count among the children.
    ASSERT_EQ(choiceView->optionContainer->ChildCount(), 2);
    const auto large = choiceView->optionContainer->Child(1).sceneObject().GetComponent<Button>();
    EXPECT_EQ(large->sceneObject().GetComponentInChildren<TextGraphic>()->text, "large");
    large->onClick.Raise();
    EXPECT_EQ(board.Value(), "large");

    // Shown again, the buttons are made anew.
    choiceView->Render(board);
    // The children are counted after a step. Two rather than four shows that the first pair is
    // gone, and the choice of "large" has survived the second Render instead of falling back to
    // the default "small".
    Step();
    EXPECT_EQ(choiceView->optionContainer->ChildCount(), 2);
    EXPECT_EQ(board.Value(), "large");
}

}  // namespace
}  // namespace kvr::testing
