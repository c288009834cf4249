#include <gmock/gmock.h>

#include "app/saves/save_meta_data_provider.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/scene_change_model.h"
#include "app/scenes/scene_names.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "match/commands/message_commands.h"
#include "match/model/match_exit.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "match/register_types.h"
#include "net/account/account_messages.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/session/session_provider.h"
#include "support/app/app_test.h"
#include "support/logged.h"
#include "support/match/match_test.h"
#include "support/match/recording_menus.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using net::MatchType;
using ::testing::ElementsAre;

using Menus = RecordingMenus;

class Model : public MatchTest {
public:
    Model() { MenuNavigation::SetNavigation(navigation); }

    static std::shared_ptr<app::MatchInitData> campaign(const std::string& flag) {
        auto data = std::make_shared<app::MatchInitData>();
        data->AddOption("isCampaign", flag);
        return data;
    }

    std::shared_ptr<Menus> navigation = std::make_shared<Menus>();
    engine::Ref<MatchModel> model = Add<MatchModel>();
    core::GameID game = core::GameID::New();
};

TEST_F(Model, TheMatchTypeComesAsANumberOrANameAndAnythingElseChangesNothing) {
    const struct {
        std::optional<std::string> option;
        std::optional<MatchType> configured;
    } rows[] = {{"2", MatchType::Solo},       {"Friend", MatchType::Friend}, {"0", MatchType::PBM},
                {std::nullopt, std::nullopt}, {"9", std::nullopt},           {"-1", std::nullopt},
                {"2x", std::nullopt},         {"solo", std::nullopt}};
    for (const auto& row : rows) {
        const auto fresh = Add<MatchModel>();
        fresh->MatchType = MatchType::Tutorial;
        fresh->HasResigned = fresh->IsViewingResults = true;
        engine::OrderedMap<std::string, std::string> options;
        if (row.option) options["matchType"] = *row.option;
        fresh->ConfigureMatch(game, options);
        EXPECT_EQ(fresh->MatchType, row.configured.value_or(MatchType::Tutorial)) << row.option.value_or("none");
        EXPECT_EQ(fresh->Initialized(), row.configured.has_value());
        EXPECT_EQ(fresh->HasResigned, !row.configured);
        EXPECT_EQ(fresh->IsViewingResults, !row.configured);
        EXPECT_EQ(fresh->GameID, row.configured ? std::optional(game) : std::nullopt);
    }
}

TEST_F(Model, LeavingForgetsTheMatchAndACampaignIsMarkedExactly) {
    model->ConfigureMatch(game, MatchType::Solo);
    model->MatchInitialized = true;
    model->HasResigned = true;
    EXPECT_FALSE(model->IsCampaign());
    model->StartOfflineMatch(campaign("true"));
    EXPECT_FALSE(model->IsCampaign());
    model->StartOfflineMatch(campaign("True"));
    EXPECT_TRUE(model->IsCampaign());
    model->Uninitialize();
    EXPECT_FALSE(model->MatchInitialized);
    EXPECT_FALSE(model->GameID);
    EXPECT_FALSE(model->MatchInitData);
    EXPECT_FALSE(model->HasResigned);
}

TEST_F(Model, TheOutcomeFollowsTheEndOfTheMatchEvenWithNobodySignedIn) {
    Add<app::SaveMetaDataProvider>();
    const core::AccountID local(model->GetPlayerAccountID().value());
    const core::AccountID other = core::AccountID::New();
    MatchEndModel& end = *model->MatchEnd;
    EXPECT_EQ(end.Outcome(), std::nullopt);
    EXPECT_FALSE(end.Ready());

    const struct {
        bool draw;
        std::vector<core::AccountID> winners;
        std::vector<std::string> reasons;
        Outcomes outcome;
    } rows[] = {{true, {}, {"Resigned", "ServerCrash"}, Outcomes::CRASH},
                {true, {}, {"Resigned"}, Outcomes::Draw},
                {false, {local}, {}, Outcomes::Win},
                {false, {other}, {"ServerCrash"}, Outcomes::Lose}};
    for (const auto& row : rows) {
        auto ended = std::make_shared<GameEnded>();
        ended->draw = row.draw;
        ended->winnerList = row.winners;
        for (const std::string& reason : row.reasons) ended->loserMap[core::AccountID::New()] = reason;
        end.SetGameEndedMessage(ended);
        EXPECT_TRUE(end.Ready());
        EXPECT_EQ(end.Outcome(), row.outcome);
    }
}

TEST_F(Model, TheOutcomeIsJudgedForTheAccountOfTheSignedInSession) {
    Add<app::SaveMetaDataProvider>();
    RegisterNetTypes();
    net::ReflectionTypeInitializer::Initialize();
    const auto session = std::make_shared<ScriptedSession>();
    session->login = net::JSON::Deserialize<net::AuthenticationSuccessful>(
        Envelope("AuthenticationSuccessful", R"({"account": {"username": "ada", "accountID": #1, "attributes": []}})"));
    Add<net::SessionProvider>()->Initialize(session);
    const struct {
        core::AccountID winner;
        Outcomes outcome;
    } rows[] = {{core::AccountID(GuidText(1)), Outcomes::Win},
                {core::AccountID(model->GetPlayerAccountID().value()), Outcomes::Lose}};
    for (const auto& row : rows) {
        auto ended = std::make_shared<GameEnded>();
        ended->winnerList = {row.winner};
        model->MatchEnd->SetGameEndedMessage(ended);
        EXPECT_EQ(model->MatchEnd->Outcome(), row.outcome);
    }
}

TEST_F(Model, ThePostMatchMenuDependsOnTheKindOfMatch) {
    const struct {
        MatchType type;
        bool campaign;
        bool viewingResults;
    } rows[] = {{MatchType::Solo, true, false},
                {MatchType::Tutorial, false, false},
                {MatchType::PBM, false, true},
                {MatchType::Friend, false, false}};
    for (const auto& row : rows) {
        model->ConfigureMatch(game, row.type);
        model->MatchInitData = row.campaign ? campaign("True") : nullptr;
        model->IsViewingResults = row.viewingResults;
        model->GetPostMatchMenuCommand();
    }
    EXPECT_THAT(navigation->menus, ElementsAre("campaign", "solo game type", "continue game", "game select"));
}

TEST_F(Model, DelayEffectsPlayAsDelaysAndMenusAreOptional) {
    Scan();
    MessageCommands factory;
    auto thinking = std::make_shared<net::AIDelayEffect>();
    thinking->DelayMagnitude = 1.5F;
    auto animation = std::make_shared<net::AnimationDelayEffect>();
    animation->Duration = 3;
    const auto first = std::dynamic_pointer_cast<Delay>(factory.CreateForGameMessage(thinking));
    const auto second = std::dynamic_pointer_cast<Delay>(factory.CreateForGameMessage(animation));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->DelayMagnitude, 1.5F);
    EXPECT_EQ(second->DelayMagnitude, 3.0F);

    MenuNavigation::SetNavigation(nullptr);
    EXPECT_TRUE(MenuNavigation::Navigation().ShowGameSelect());
    EXPECT_EQ(Logged::Take("There are no menus to open the game select menu."), 1);
    EXPECT_EQ(MenuNavigation::Progression().CurrentLevel(), std::nullopt);
}

class Exit : public AppTest {
protected:
    Exit() {
        match::RegisterTypes();
        Launch();
        MenuNavigation::SetNavigation(navigation);
    }

    std::shared_ptr<Menus> navigation = std::make_shared<Menus>();
};

TEST_F(Exit, ACampaignMatchExitsToTheCampaignThoughLeavingForgetsItsStartData) {
    for (const bool returnToMenu : {true, false}) {
        const auto model = Add<MatchModel>();
        model->ConfigureMatch(core::GameID::New(), MatchType::Solo);
        model->StartOfflineMatch(Model::campaign("True"));
        EXPECT_TRUE(RunToEnd(model->GetMatchExitCommand(returnToMenu)));
        EXPECT_FALSE(model);
    }
    EXPECT_THAT(navigation->menus, ElementsAre("campaign"));
}

TEST_F(Exit, ATimedOutMatchLeavesForTheMainMenuBeforeItSaysWhy) {
    const auto model = Add<MatchModel>();
    model->sceneObject().KeepAcrossScenes();
    model->ConfigureMatch(core::GameID::New(), MatchType::PBM);
    // These menus have no error dialog: the last step, which shows it, is the one that fails.
    EXPECT_FALSE(RunToEnd(std::make_shared<PlaymatTimeout>()));
    EXPECT_EQ(Logged::Take("Could not find ErrorDialog"), 1);
    EXPECT_EQ(model->GameID, std::nullopt);
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
    EXPECT_THAT(navigation->menus, ElementsAre("game select"));
}

}  // namespace
}  // namespace kvr::match
