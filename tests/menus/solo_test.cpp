/*
 * Taps through the solo menus by button name and checks the campaign list, how campaign games
 * start and restart, and that the opponent level is stored. The fixture launches the shipped menus
 * and then adds a match model and a recording provider, so a tap can be followed from the key the
 * provider is asked for to the init data that lands in the model. The shipped campaign locks every
 * game, so subclasses with a fixed progression or count are built from scene text beside the other
 * dialogs. Saves written through the metadata provider show up when the campaign is next shown, so
 * a test saves first and then opens or reopens the menu.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "app/saves/match_init_data.h"
#include "app/saves/save_meta_data_provider.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/controls/button.h"
#include "engine/types/type_registry.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "menus/continue/continue_or_restart.h"
#include "menus/main/game_select_menu.h"
#include "menus/solo/solo_menus.h"
#include "menus/widgets/edition_notice.h"
#include "support/menus/menus_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

/// An edition's provider, which knows the campaign's second game only.
class CampaignMatches final : public match::MatchProvider {
public:
    static void Describe(Type<CampaignMatches>& type) { type.Base<match::MatchProvider>(); }

    // The key is recorded before it is judged, so a refused game also appears in asked, in call
    // order. Campaign01 takes the null path although PlayedCampaign unlocks it, which lets a test
    // tap a playable game that has no start data.
    std::shared_ptr<app::MatchInitData> GetMatchData(const std::string& key) override {
        asked.push_back(key);
        if (key != "Campaign02") return nullptr;
        auto data = std::make_shared<app::MatchInitData>();
        // Just the scenario is set here. The isCampaign and matchType options that a test later
        // finds in the model must therefore have been added on the way from the button to the
        // model.
        data->AddOption("scenario", key);
        return data;
    }
    std::string SceneFor(const core::ScenarioID&) override { return "Playmat"; }
    std::string SceneFor(const net::MatchFound&) override { return "Playmat"; }

    std::vector<std::string> asked;
};

/// An edition's campaign, played as far as its second game.
class PlayedCampaign final : public SinglePlayerCampaignMenu {
public:
    static void Describe(Type<PlayedCampaign>& type) { type.Base<SinglePlayerCampaignMenu>(); }

protected:
    // A fixed 2 unlocks games 1 and 2, counts game 1 as completed and leaves game 3 locked,
    // whatever has been saved.
    int getCampaignProgression() override { return 2; }
};

/// An edition that counts more games than its scene lists.
class LongCampaign final : public SinglePlayerCampaignMenu {
public:
    static void Describe(Type<LongCampaign>& type) { type.Base<SinglePlayerCampaignMenu>(); }

protected:
    // Two more than the three scenario keys in the scene text of its test, so the list's own
    // length has to be the limit.
    int campaignButtonCount() override { return 5; }
};

class SoloTest : public MenusTest {
protected:
    void SetUp() override {
        // The scene texts name these components and Add creates the provider, so the types are
        // registered before the first of them is built.
        Types::Register<CampaignMatches, PlayedCampaign, LongCampaign>();
        LaunchShippedMenus();
        model = Add<match::MatchModel>();
        matches = Add<CampaignMatches>();
    }

    /// The shipped campaign with an edition's progression, games 1 to 3, opened from the main menu's place.
    Ref<PlayedCampaign> openPlayedCampaign() {
        // The menu is built once per test. A second call shows the same menu again, which is how a
        // test sees a save that it has written in between.
        if (!played) {
            // The null entry takes the shipped component off the scene, so that PlayedCampaign
            // stands in its place with the references that it needs given by scene path.
            const auto root = Build(R"({"use": "menus/solo/campaign_menu", "SinglePlayerCampaignMenu": null,
                "PlayedCampaign": {"animator": "Content", "buttonTemplate": "Game:SinglePlayerCampaignButton",
                "scenarioKeys": [1, 2, 3], "scrollRect": "List:ScrollView",
                "buttonContainer": "Games:PoolableItem"}})");
            // Among the scene's dialogs, under the question that it may ask.
            const Ref<Transform> dialogs = FindOrThrow<GameSelectMenu>()->transform().Parent();
            root->transform().SetParent(dialogs, Keep::Local);
            root->transform().SetSiblingIndex(1);
            played = root->GetComponent<PlayedCampaign>();
        }
        const Ref<PlayedCampaign> menu = played;
        FindOrThrow<GameSelectMenu>()->Goto(Ref<DialogRenderer>(menu.Get()));
        // Being visible is not enough: the loop below and the tests that index games 0 to 2 need
        // all three buttons in place.
        EXPECT_TRUE(StepUntil([&] { return menu->Visible() && menu->Buttons().size() == 3; }));
        Settle();
        // Tap finds a button by its object's name, so each is named after its key, as in
        // Tap("Campaign02"). This is done on every call because the buttons are set up anew on
        // each showing.
        for (const auto& button : menu->Buttons()) button->sceneObject().SetName(button->ScenarioKey());
        return menu;
    }

    // All saves share one game ID, so the tests tell them apart by scenario key.
    static void save(const std::string& key, const std::string& type) {
        app::SaveMetaData saved;
        saved.gameID = core::GameID::CreateID("00000000-0000-0000-0000-000000000007");
        saved.scenarioKey = key;
        saved.matchType = type;
        FindOrThrow<app::SaveMetaDataProvider>()->UpdateData(saved);
    }

    static bool usable(const Ref<SinglePlayerCampaignButton>& button) {
        return button->GetComponent<Button>()->Interactable();
    }

    Ref<match::MatchModel> model;
    Ref<CampaignMatches> matches;
    // Empty until openPlayedCampaign is first called, then kept for the rest of the test.
    Ref<PlayedCampaign> played;
};

TEST_F(SoloTest, TheCampaignsGamesAreNamedByNumberAndUnlockUpToTheProgression) {
    // Scenario keys pad the number to two digits, 3 giving Campaign03 and 12 staying Campaign12,
    // while title keys use it plain, as in game7.
    EXPECT_EQ(Campaign::ScenarioKey(3), "Campaign03");
    EXPECT_EQ(Campaign::ScenarioKey(12), "Campaign12");
    EXPECT_EQ(Campaign::TitleKey(7), "campaign.game7.title");

    // Without an edition's progression every game is locked.
    Tap({"Solo", "Campaign"});
    ASSERT_TRUE(DialogRenderer::IsOpen<SinglePlayerCampaignMenu>());
    const auto& shipped = FindOrThrow<SinglePlayerCampaignMenu>()->Buttons();
    ASSERT_EQ(shipped.size(), 6);
    EXPECT_TRUE(std::ranges::none_of(shipped, usable));
    EXPECT_TRUE(std::ranges::none_of(shipped, [](const auto& button) { return button->GetBool("Completed"); }));
    EXPECT_EQ(shipped[5]->ScenarioKey(), "Campaign06");
    EXPECT_EQ(shipped[5]->text->text, core::L::LT("campaign.game6.title"));
    Tap("Back");

    save("Campaign03", "PBM");
    const auto menu = openPlayedCampaign();
    const auto& buttons = menu->Buttons();
    // One row per game, for a progression of 2. Game 1 lies behind it and is completed, game 2 is
    // next to be played, and game 3 is locked yet in progress, because its save counts despite the
    // lock and the match type PBM.
    const struct {
        bool unlocked, completed, inProgress;
    } expected[] = {{true, true, false}, {true, false, false}, {false, false, true}};
    for (std::size_t game = 0; game < 3; ++game) {
        EXPECT_EQ(usable(buttons[game]), expected[game].unlocked) << game + 1;
        EXPECT_EQ(buttons[game]->GetBool("Completed"), expected[game].completed) << game + 1;
        EXPECT_EQ(buttons[game]->GetBool("InProgress"), expected[game].inProgress) << game + 1;
        EXPECT_EQ(buttons[game]->inProgress(), expected[game].inProgress) << game + 1;
    }

    // Shown again, the buttons come from the pool and are set up anew.
    save("Campaign01", "Solo");
    Tap("Back");
    FindOrThrow<GameSelectMenu>()->Goto(Ref<DialogRenderer>(menu.Get()));
    ASSERT_TRUE(StepUntil([&] { return menu->Visible() && menu->Buttons().size() == 3; }));
    // Game 1 was not in progress on the first showing, so a true flag here shows that the buttons
    // were filled again and did not keep their old state.
    EXPECT_TRUE(menu->Buttons()[0]->GetBool("InProgress"));
}

// The list is the scene's: a scene without the button's template or the list's container fails the show, and an
// edition's count beyond the scene's list shows the games that the list has.
TEST_F(SoloTest, ACampaignSceneWithoutItsTemplateOrContainerFailsAndACountBeyondItsListStopsThere) {
    const Ref<Transform> dialogs = FindOrThrow<GameSelectMenu>()->transform().Parent();
    // Builds a campaign scene from the parts that the cases share plus the given fields, so that
    // each broken case lacks exactly the one reference under test.
    const auto campaign = [&](const std::string& type, const std::string& fields) {
        const auto root = Build(R"({"use": "menus/solo/campaign_menu", "SinglePlayerCampaignMenu": null, ")" + type +
                                R"(": {"animator": "Content", "scenarioKeys": [1, 2, 3], )" + fields + "}}");
        root->transform().SetParent(dialogs, Keep::Local);
        return root;
    };
    const struct {
        const char* what;
        const char* fields;
    } broken[] = {{"no template", R"("buttonContainer": "Games:PoolableItem")"},
                  {"no container", R"("buttonTemplate": "Game:SinglePlayerCampaignButton")"}};
    for (const auto& each : broken) {
        const auto menu = campaign("PlayedCampaign", each.fields)->GetComponent<PlayedCampaign>();
        // Show is run as a command so that Completed can tell that the failure ended it and did
        // not leave the runner waiting.
        const auto show = std::make_shared<commands::ExecuteEnumerator>(SequencePtr(menu->Show()));
        commands::CommandUtil::Execute(show);
        Settle();
        EXPECT_TRUE(show->Completed()) << each.what;
        // Both rounds log the same message and both expect 1, so Take must also remove what it
        // counts.
        EXPECT_EQ(Logged::Take("A reference that is needed has not been set"), 1) << each.what;
        EXPECT_TRUE(menu->Buttons().empty()) << each.what;
    }

    const auto menu =
        campaign("LongCampaign",
                 R"("buttonTemplate": "Game:SinglePlayerCampaignButton", "buttonContainer": "Games:PoolableItem")")
            ->GetComponent<LongCampaign>();
    FindOrThrow<GameSelectMenu>()->Goto(Ref<DialogRenderer>(menu.Get()));
    ASSERT_TRUE(StepUntil([&] { return menu->Visible(); }));
    Settle();
    // The count says 5 but the scene lists keys 1 to 3, so three buttons appear and the last is
    // game 3.
    ASSERT_EQ(menu->Buttons().size(), 3U);
    EXPECT_EQ(menu->Buttons()[2]->ScenarioKey(), "Campaign03");
}

TEST_F(SoloTest, ANewCampaignGameStartsAsASoloCampaignMatchAndASavedOneAsksFirstThenGoesHome) {
    auto menu = openPlayedCampaign();
    // Game 2 is unlocked and has no save yet, so the tap starts it without a question.
    Tap("Campaign02");
    ASSERT_TRUE(model->MatchInitData);
    EXPECT_EQ(model->MatchInitData->options.at("isCampaign"), "True");
    EXPECT_EQ(model->MatchInitData->options.at("matchType"), "Solo");
    EXPECT_EQ(model->MatchInitData->options.at("scenario"), "Campaign02");

    // No start record: nothing starts.
    model->MatchInitData.reset();
    Tap("Campaign01");
    EXPECT_THAT(matches->asked, ::testing::ElementsAre("Campaign02", "Campaign01"));
    EXPECT_FALSE(model->MatchInitData);

    save("Campaign02", "Solo");
    Tap("Back");
    menu = openPlayedCampaign();
    Tap("Campaign02");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueOrRestartDialog>(); }));
    Tap("StartOver");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    EXPECT_FALSE(menu->Visible());
    // Starting over removes the save, and the model, empty since the reset above, holds a new
    // campaign match.
    EXPECT_FALSE(FindOrThrow<app::SaveMetaDataProvider>()->GetMetaDataForScenarioKey("Campaign02"));
    ASSERT_TRUE(model->MatchInitData);
    EXPECT_EQ(model->MatchInitData->options.at("isCampaign"), "True");
}

TEST_F(SoloTest, TheChosenLevelIsStoredAtOnceAndShownAfterARestart) {
    Tap("Solo");
    ASSERT_TRUE(DialogRenderer::IsOpen<SoloGameOpponentSelectMenu>());
    // A toggle's index is the level it stores: 0 is on at first, Veteran stores 1 and Expert 2.
    EXPECT_TRUE(FindOrThrow<SoloGameOpponentSelectMenu>()->levelToggles[0]->IsOn());
    Tap("Expert");
    EXPECT_EQ(Prefs::Get().SoloAILevel.Get(), 2);
    Tap("Veteran");
    EXPECT_EQ(Prefs::Get().SoloAILevel.Get(), 1);

    Restart();
    LaunchShippedMenus();
    // Read before the menu is opened again, so the value must come from the store and not from the
    // toggles.
    EXPECT_EQ(Prefs::Get().SoloAILevel.Get(), 1);
    Tap("Solo");
    const auto& toggles = FindOrThrow<SoloGameOpponentSelectMenu>()->levelToggles;
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
}

TEST_F(SoloTest, EntriesThatOnlyAnEditionCanStartSaySoRatherThanNothing) {
    const auto noticeShows = [] {
        const auto notice = FindOrThrow<ui::OkDialog>();
        // The text is compared as well, because a visible OkDialog could be showing some other
        // message.
        return notice->Visible() && notice->message->text == core::L::LT(NoEditionKey);
    };
    const std::vector<std::vector<std::string>> ways = {
        {"Solo", "Play"}, {"Multiplayer", "PassAndPlay", "Play"}, {"Multiplayer", "PassAndPlaySeats", "Play"}};
    for (const auto& way : ways) {
        // Every way ends in Play, so the name before it tells the ways apart in a failure: Solo
        // for the first, PassAndPlaySeats for the last.
        SCOPED_TRACE(way[way.size() - 2]);
        for (const std::string& name : way) Tap(name);
        ASSERT_TRUE(StepUntil(noticeShows));
        Tap({"Confirm", "Back"});
        // Solo is one step from the main menu and the multiplayer ways are two, so a second Back
        // is needed just when the first has not arrived there.
        if (!DialogRenderer::IsOpen<GameSelectMenu>()) Tap("Back");
        ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    }
}

}  // namespace
}  // namespace kvr::testing
