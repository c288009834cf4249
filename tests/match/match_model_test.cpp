/*
 * Exercises the match model, its outcome and exit commands, and the component that hosts a
 * rules-engine match, with a menu recorder standing where the real menus would be. Many tests run
 * a table of rows through the same calls, so state left by one row is the start of the next unless
 * the loop adds a fresh object. The recorder is installed through a static setter, and the tests
 * then read from it which menus were opened and in what order. Hosted adds a session provider and
 * a match that keeps the accounts of written answers, while Exit runs whole exit commands in a
 * launched app.
 */
#include <gmock/gmock.h>

#include <thread>

#include "app/saves/save_meta_data_provider.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/scene_change_model.h"
#include "app/scenes/scene_names.h"
#include "core/services/finder.h"
#include "data/rules/rv_game_options.h"
#include "engine/assets/scenes.h"
#include "match/commands/message_commands.h"
#include "match/model/match_exit.h"
#include "match/model/match_model.h"
#include "match/model/quillan_match.h"
#include "match/navigation/menu_navigation.h"
#include "match/register_types.h"
#include "net/account/account_messages.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/records/entity_messages.h"
#include "net/session/session_provider.h"
#include "support/app/app_test.h"
#include "support/engine/input_driver.h"
#include "support/logged.h"
#include "support/match/match_test.h"
#include "support/match/recording_menus.h"
#include "support/net/session_test.h"
#include "support/rules/rules_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using net::MatchType;
using ::testing::ElementsAre;

using Menus = RecordingMenus;

class Model : public MatchTest {
public:
    // Member initializers run before this body, so the recorder already exists when it is handed
    // over.
    Model() { MenuNavigation::SetNavigation(navigation); }

    // Public and static because the Exit tests, which do not derive from this fixture, build
    // campaign start data with it too. The flag stays text, since its exact spelling decides the
    // result.
    static std::shared_ptr<app::MatchInitData> campaign(const std::string& flag) {
        auto data = std::make_shared<app::MatchInitData>();
        data->AddOption("isCampaign", flag);
        return data;
    }

    std::shared_ptr<Menus> navigation = std::make_shared<Menus>();
    engine::Ref<MatchModel> model = Add<MatchModel>();
    core::GameID game = core::GameID::New();
};

// A number and a name both select a type: "2" gives Solo and "Friend" gives Friend. "9" and "-1"
// match no type, "2x" is not wholly a number, and "solo" fails because names are case-sensitive.
TEST_F(Model, TheMatchTypeComesAsANumberOrANameAndAnythingElseChangesNothing) {
    const struct {
        std::optional<std::string> option;
        std::optional<MatchType> configured;
    } rows[] = {{"2", MatchType::Solo},       {"Friend", MatchType::Friend}, {"0", MatchType::PBM},
                {std::nullopt, std::nullopt}, {"9", std::nullopt},           {"-1", std::nullopt},
                {"2x", std::nullopt},         {"solo", std::nullopt}};
    for (const auto& row : rows) {
        const auto fresh = Add<MatchModel>();
        // No row configures Tutorial, so finding it afterwards proves that the type was left
        // alone.
        fresh->MatchType = MatchType::Tutorial;
        // Both flags start raised: an accepted type has to lower them, and a rejected one has to
        // leave them as they are.
        fresh->HasResigned = fresh->IsViewingResults = true;
        engine::OrderedMap<std::string, std::string> options;
        // The row without an option leaves the key out altogether, which is a different case from
        // an unreadable value.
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
    // Lower-case "true" does not mark a campaign; the mark is the exact text "True".
    model->StartOfflineMatch(campaign("true"));
    EXPECT_FALSE(model->IsCampaign());
    model->StartOfflineMatch(campaign("True"));
    EXPECT_TRUE(model->IsCampaign());
    // Game id, start data and both flags were given values above, so each check below sees a real
    // change.
    model->Uninitialize();
    EXPECT_FALSE(model->MatchInitialized);
    EXPECT_FALSE(model->GameID);
    EXPECT_FALSE(model->MatchInitData);
    EXPECT_FALSE(model->HasResigned);
}

TEST_F(Model, TheOutcomeFollowsTheEndOfTheMatchEvenWithNobodySignedIn) {
    Add<app::SaveMetaDataProvider>();
    // Nobody is signed in here, and value() would throw on an empty optional, so this also proves
    // that the model still names an account.
    const core::AccountID local(model->GetPlayerAccountID().value());
    const core::AccountID other = core::AccountID::New();
    MatchEndModel& end = *model->MatchEnd;
    // Until an end message is set there is no outcome at all, which is distinct from a draw or a
    // loss.
    EXPECT_EQ(end.Outcome(), std::nullopt);
    EXPECT_FALSE(end.Ready());

    // A crash counts only in a draw: the first row has ServerCrash beside Resigned and gives
    // CRASH, while the last row has the same reason without a draw and is an ordinary loss.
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
        // The map holds one reason per account, so a new id for each reason keeps the second from
        // overwriting the first.
        for (const std::string& reason : row.reasons) ended->loserMap[core::AccountID::New()] = reason;
        // The same end model takes all the rows, so a new message must replace the outcome of the
        // one before.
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
    // The account that the model reports wins in the test above, but loses here: once a session is
    // signed in, the outcome is judged for the login's account #1 instead.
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

// The campaign mark wins over the plain Solo menu, and viewing results sends a PBM match to
// "continue game". The expected list at the end is in row order.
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
        // Set after ConfigureMatch, which lowers this flag when it accepts a match type from
        // options, as the first test shows.
        model->IsViewingResults = row.viewingResults;
        // The returned command is dropped, yet the recorder has an entry for the row: asking for
        // the command is already what asks the navigation for its menu.
        model->GetPostMatchMenuCommand();
    }
    EXPECT_THAT(navigation->menus, ElementsAre("campaign", "solo game type", "continue game", "game select"));
}

// The two effects name their length differently, DelayMagnitude and Duration, and both must end up
// as the DelayMagnitude of a Delay.
TEST_F(Model, DelayEffectsPlayAsDelaysAndMenusAreOptional) {
    Scan();
    MessageCommands factory;
    auto thinking = std::make_shared<net::AIDelayEffect>();
    thinking->DelayMagnitude = 1.5F;
    auto animation = std::make_shared<net::AnimationDelayEffect>();
    animation->Duration = 3;
    const auto first = std::dynamic_pointer_cast<Delay>(factory.CreateForGameMessage(thinking));
    const auto second = std::dynamic_pointer_cast<Delay>(factory.CreateForGameMessage(animation));
    // Stops the test here if either cast gave null, because both pointers are dereferenced next.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->DelayMagnitude, 1.5F);
    EXPECT_EQ(second->DelayMagnitude, 3.0F);

    // With no navigation set, the menu call still returns a usable command and logs one message,
    // and the progression reports no level. Callers therefore need no null check of their own.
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
        // Installed after Launch, so that the recorder is the last navigation set before a test
        // body runs.
        MenuNavigation::SetNavigation(navigation);
    }

    std::shared_ptr<Menus> navigation = std::make_shared<Menus>();
};

// The exit has to learn that this is a campaign before leaving clears the start data; asked
// afterwards, the model would say it is not one. Two rounds run, but a single menu is recorded,
// because the round that does not return to the menu opens none.
TEST_F(Exit, ACampaignMatchExitsToTheCampaignThoughLeavingForgetsItsStartData) {
    for (const bool returnToMenu : {true, false}) {
        // Added anew in each round, since the exit destroys the model and the reference then tests
        // false.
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
    // Keeps the model alive through the change to the menu scene, so that its cleared game id can
    // be read afterwards.
    model->sceneObject().KeepAcrossScenes();
    model->ConfigureMatch(core::GameID::New(), MatchType::PBM);
    // These menus have no error dialog: the last step, which shows it, is the one that fails.
    EXPECT_FALSE(RunToEnd(std::make_shared<PlaymatTimeout>()));
    EXPECT_EQ(Logged::Take("Could not find ErrorDialog"), 1);
    EXPECT_EQ(model->GameID, std::nullopt);
    EXPECT_EQ(engine::Scenes::ActiveName(), app::SceneNames::Menus);
    EXPECT_THAT(navigation->menus, ElementsAre("game select"));

    // With no model the command fails at once, and the menu list must still hold just the one
    // entry from the first run.
    DestroyImmediate(model.Get());
    EXPECT_FALSE(RunToEnd(std::make_shared<PlaymatTimeout>()));
    EXPECT_EQ(Logged::Take("Could not find MatchModel"), 1) << "there is no match to leave";
    EXPECT_THAT(navigation->menus, ElementsAre("game select"));
}

/// Hears the game messages that the session provider delivers, by the account they were sent to.
struct Delivered : engine::Tracked {
    void onMessage(net::PostMulligan&) { ++heard; }
    int heard = 0;
};

/// A rules-engine match hosted in this scene, and what its session provider delivers.
class Hosted : public Model {
protected:
    Hosted() {
        Add<app::SaveMetaDataProvider>();
        session = Add<net::SessionProvider>();
        session->AddListener<net::PostMulligan>(&delivered, &Delivered::onMessage);
    }

    /// A match component that hosts a new rules-engine match.
    engine::Ref<QuillanMatch> configured(bool passAndPlay = false, std::optional<core::AccountID> account = {}) {
        // Each call replaces rules, so a test that configures several matches talks to the latest
        // one through that member.
        auto data = std::make_shared<app::MatchInitData>(core::GameID::New());
        data->AddOption(data::RVGameOptions::IsPassAndPlay, passAndPlay ? "True" : "false");
        rules = std::make_shared<Answered>();
        rules->Configure(data);
        const auto match = Add<QuillanMatch>();
        match->Configure(rules, account);
        return match;
    }

    /// A match that keeps the account that each answer written to it names.
    struct Answered : TestMatch {
        // Keeps the account and sends the answer nowhere, so a test can see whom an answer was
        // written for.
        void Write(const net::Payload& /*message*/, const std::optional<core::AccountID>& accountID) override {
            accounts.push_back(accountID);
        }
        std::vector<std::optional<core::AccountID>> accounts;
    };

    std::shared_ptr<Answered> rules;
    engine::Ref<net::SessionProvider> session;
    Delivered delivered;
    core::AccountID local = core::AccountID::New();
    InputDriver input{*this};
};

// Three messages go out per row: to no account, to the local one and to a stranger. Only the
// ordinary match with a local account drops the stranger's, giving 2. In pass and play, or with no
// local account to compare against, all 3 are heard.
TEST_F(Hosted, TheMatchDeliversWhatIsMeantForThisTableAndDropsWhatIsMeantForAnotherPlayer) {
    const struct {
        bool passAndPlay;
        bool withLocalAccount;
        int heard;
    } rows[] = {{false, true, 2}, {true, true, 3}, {false, false, 3}};
    for (const auto& row : rows) {
        const auto match = configured(row.passAndPlay, row.withLocalAccount ? std::optional(local) : std::nullopt);
        delivered.heard = 0;
        rules->DispatchMessage(std::nullopt, std::make_shared<net::PostMulligan>());
        rules->DispatchMessage(local, std::make_shared<net::PostMulligan>());
        rules->DispatchMessage(core::AccountID::New(), std::make_shared<net::PostMulligan>());
        EXPECT_EQ(delivered.heard, row.heard) << row.passAndPlay << row.withLocalAccount;
        // Removes the hosting component, so that the next row starts with its own match alone.
        engine::DestroyImmediate(match->sceneObject());
    }
}

TEST_F(Hosted, AnAnswerNamesNoAccountAndARecordSavedOnAnotherThreadIsKeptOnTheMainThread) {
    model->ConfigureMatch(core::GameID::New(), MatchType::PassAndPlay);
    const auto match = configured(true, local);
    // In pass and play the device's account is not the seat that answers.
    match->WriteSimpleMessage("Mulligan");
    EXPECT_THAT(rules->accounts, ElementsAre(std::nullopt));
    // The join makes sure that the record was handed over before the check below. SaveData is
    // still null then, because the main thread picks the record up in its next step.
    std::thread([&] { rules->SaveInitialState(local, nullptr, {}); }).join();
    std::thread([&] { rules->SavePlayerTurn(local, local, nullptr, 1, true, false); }).join();
    EXPECT_EQ(match->SaveData, nullptr);
    Step();
    ASSERT_NE(match->SaveData, nullptr);
    // Two records were handed over before a single step; the turn number 1 comes from the later
    // one.
    EXPECT_EQ(match->SaveData->turnNumber, 1);
    EXPECT_TRUE(match->Saved);
}

TEST_F(Hosted, OnlyOfflineMatchesSave) {
    const struct {
        std::optional<MatchType> type;
        bool saves;
    } rows[] = {{MatchType::Tutorial, true}, {MatchType::Solo, true},    {MatchType::PassAndPlay, true},
                {MatchType::PBM, false},     {MatchType::Friend, false}, {std::nullopt, false}};
    for (const auto& row : rows) {
        if (row.type) model->ConfigureMatch(core::GameID::New(), *row.type);
        // The model is the fixture's own and is gone after this, so the row without a type has to
        // stay last.
        if (!row.type) engine::DestroyImmediate(model->sceneObject());
        const auto match = configured();
        // Gives the match a record, so that an unsaved result can only come from the match type.
        match->SaveData = std::make_shared<app::SaveData>();
        match->SaveGame();
        EXPECT_EQ(match->Saved, row.saves) << (row.type ? static_cast<int>(*row.type) : -1);
        engine::DestroyImmediate(match->sceneObject());
    }
}

TEST_F(Hosted, TheSaveHotkeySavesARecordThatIsNotSaved) {
    model->ConfigureMatch(core::GameID::New(), MatchType::Solo);
    const auto match = configured();
    match->SaveGame();
    EXPECT_EQ(Logged::Take("Tried to save game but SaveData was null!"), 1);
    match->SaveData = std::make_shared<app::SaveData>();
    // A frame with a record but no key pressed must leave it unsaved, or the key press below would
    // prove nothing.
    Step();
    EXPECT_FALSE(match->Saved);
    input.KeyDown(engine::KeyCode::F5);
    Step();
    EXPECT_TRUE(match->Saved);
    input.KeyUp(engine::KeyCode::F5);
}

// With no key to hold, every key is held: the match saves on the frame after each change to its record.
TEST_F(Hosted, AMatchWithoutSaveHotkeysSavesAfterEachChangeOfItsRecord) {
    model->ConfigureMatch(core::GameID::New(), MatchType::Solo);
    const auto match = configured();
    match->saveHotkeys.clear();
    Step();
    EXPECT_EQ(Logged::Take("Tried to save game but SaveData was null!"), 1) << "nothing to save yet";
    match->SaveData = std::make_shared<app::SaveData>();
    Step();
    EXPECT_TRUE(match->Saved);
    // Called on the main thread, unlike the saves from other threads above, so the new record
    // replaces the old one at once and Saved drops before any step.
    rules->SaveInitialState(local, nullptr, {});
    EXPECT_FALSE(match->Saved) << "the new record is not written yet";
    Step();
    EXPECT_TRUE(match->Saved) << "the new record is saved on the next frame";
}

}  // namespace
}  // namespace kvr::match
