/*
 * Drives the challenge dialog through whole runs in a headless menu scene and checks what it
 * shows, stores and sends. Each test loads challenge progress into the tracker, starts the command
 * or shows the dialog, then advances frames until a state is reached. The tracker supplies the
 * completions, the level table turns their number into a level and a bar fill, and the dialog
 * counts the difference between loaded and last checked progress up on screen. Results are read
 * back from the slots, the recorded analytics, the player preferences and the scoreboard requests.
 * Progress has to be loaded before the dialog runs, since the count-up starts from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/accounts/platform_social_provider.h"
#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/player_prefs.h"
#include "engine/assets/resources.h"
#include "engine/base/value.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "menus/progress/challenge_analytics.h"
#include "menus/progress/challenge_definitions.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/progress/level_util.h"
#include "net/analytics/analytics_singleton.h"
#include "online/platform/platform_provider.h"
#include "online/platform/scoreboards.h"
#include "playmat/hud/hud_renderers.h"
#include "playmat/pointer/click_and_drag.h"
#include "support/menus/menus_test.h"
#include "support/menus/recorded_analytics.h"
#include "support/menus/test_challenges.h"
#include "support/online/platform_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
using engine::Value;

// Stored progress, the selected tray and the pending scoreboard records are all looked up under
// this id, so the tracker must be switched to it before anything is saved.
const core::AccountID ada("00000000-0000-0000-0000-00000000000a");

// Builds the smallest scene in which the dialog can run: an event system, a home dialog with
// buttons, the challenge dialog and a click shield, plus the tracker and a table of four levels.
// The levels need 0, 1, 2 and 3 completions, so every shown completion up to the third raises the
// level by one.
class ChallengeDialog : public MenusTest {
protected:
    void SetUp() override {
        LaunchMenus();
        // Set before the scene is built, so that events sent from the first frame on land in the
        // recorder.
        net::AnalyticsSingleton::setAnalytics(&analytics);
        Build(R"({"use": "templates/event_system"})");
        Build(R"({"use": "widgets/screen", "children": [
            {"name": "Home", "tag": "FastFind", "NewsHome": {"animator": "Buttons"},
             "children": [{"name": "Buttons", "use": "widgets/fader"}]},
            {"use": "menus/progress/challenge_dialog"}, {"use": "templates/ui/click_shield"}]})");
        model = Add<match::MatchModel>();
        model->MatchType = net::MatchType::Solo;
        tracker = Add<EditionChallenges>();
        tracker->SwitchAccount(ada);
        levels = Add<LevelUtil>();
        for (const auto& [level, required] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 3}}) {
            levels->Levels.push_back({.Level = level, .ChallengesRequired = required, .Title = "level.title"});
        }
        // There is deliberately no icon for ChallengeIcons/calm here: the count-up test expects
        // exactly one logged message about it. Adding the file would break that test.
        for (const char* icon :
             {"icons/win", "icons/points", "icons/captured", "icons/harbour", "ChallengeIcons/trader"}) {
            WriteAsset(std::string(icon) + ".png", SmallPng());
        }
        // The widgets get two frames to start before the dialog is looked up and the tests touch
        // its parts.
        Step(2);
        dialog = core::Finder::FindOrThrow<GameChallengeDialogRenderer>();
    }

    // Only starts the command and returns at once; callers step frames until the state they need.
    // The command is handed back because its completion, unlike the dialog's visibility, tells
    // when a waiting caller may go on.
    commands::CommandPtr Run() {
        auto command = std::make_shared<ShowAndUpdateChallengeDialog>(false);
        commands::CommandUtil::Execute(command);
        return command;
    }
    // Gives the challenge id in each slot from first to last. A slot that is hidden or has no
    // challenge reads as 0, which is free because the test challenges are numbered from 1.
    std::vector<std::int32_t> Slots() const {
        std::vector<std::int32_t> shown;
        for (const auto& slot : dialog->ChallengeRenderers) {
            shown.push_back(slot->sceneObject().ActiveSelf() && slot->Challenge() ? slot->Challenge()->ChallengeID()
                                                                                  : 0);
        }
        return shown;
    }
    std::string ProgressText(int slot) const { return dialog->ChallengeRenderers[slot]->progressRenderer->Text(); }
    // Lists the challenges reported as complete in the order in which the events were sent, so
    // tests can check the sequence as well as the set.
    std::vector<std::int32_t> Completions() const {
        std::vector<std::int32_t> ids;
        for (const Value& event : analytics.events) {
            if (event["eventName"] == Value("AnalyticsChallengeComplete")) {
                ids.push_back(static_cast<std::int32_t>(event["challenge_id"].Integer()));
            }
        }
        return ids;
    }
    /// The stored record as the next launch reads it.
    std::int32_t StoredChecked(std::int32_t id) const {
        // Reads the preferences and not the tracker, so that a value held only in memory does not
        // pass for a saved one.
        const Value stored =
            Value::FromJson(core::KVRPlayerPrefs::GetString(ada.ToString() + OfflineChallenges::ProgressPrefKey, "{}"));
        for (const Value& entry : stored["challenges"].As<Value::List>()) {
            if (entry["ChallengeID"].Integer() == id)
                return static_cast<std::int32_t>(entry["LastCheckedProgress"].Integer());
        }
        // -1 tells a challenge without a record from one recorded with a checked progress of 0.
        return -1;
    }

    // The analytics singleton is given this object's address, so the recorder has to live in the
    // fixture and not in a helper's scope.
    RecordedAnalytics analytics;
    engine::Ref<match::MatchModel> model;
    engine::Ref<EditionChallenges> tracker;
    engine::Ref<LevelUtil> levels;
    engine::Ref<GameChallengeDialogRenderer> dialog;
};

TEST_F(ChallengeDialog, CountsUpAStepPerTickAndSwapsEachCompletedChallengeInTheSlotThatShowsIt) {
    // The arguments of Load are the progress reached, the progress last shown by the dialog, and
    // the progress last synchronised. Here 3 has two steps to count up, and 4 and 5 have one each.
    tracker->Find(3)->Load(2, 0, 0);
    tracker->Find(4)->Load(1, 0, 0);
    tracker->Find(5)->Load(1, 0, 0);
    const auto command = Run();
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
    EXPECT_THAT(Slots(), ElementsAre(1, 3, 4));
    // The text starts from the checked progress of 0, although 2 is already reached.
    EXPECT_EQ(ProgressText(1), "0/2");
    EXPECT_FALSE(dialog->doneButtons->ActiveSelf());

    // The back key does nothing while the count-up runs.
    dialog->GoBack();
    ASSERT_TRUE(StepUntil([&] { return ProgressText(1) == "1/2"; }, 3));
    EXPECT_TRUE(dialog->Visible());
    // The two waits bracket the tick of one second: after 0.8 seconds the text must not have
    // moved, and after 1.1 it must have.
    StepFor(0.8F);
    EXPECT_EQ(ProgressText(1), "1/2");
    StepFor(0.3F);
    EXPECT_EQ(ProgressText(1), "2/2");

    ASSERT_TRUE(StepUntil([&] { return dialog->doneButtons->ActiveSelf(); }, 20));
    // 3 made way for 5, which was counted up in the same slot and made way for 6.
    EXPECT_THAT(Slots(), ElementsAre(1, 6, 4));
    EXPECT_EQ(ProgressText(2), "1/2");
    EXPECT_THAT(Completions(), ElementsAre(3, 5));
    // Challenge 4 stays incomplete at 1 of 2, yet its check is stored too, so the same step is not
    // counted up again at the next launch.
    EXPECT_EQ(StoredChecked(4), 1);
    EXPECT_EQ(StoredChecked(5), 1);
    // Showing the done buttons does not end the command; it completes only once the player leaves
    // the dialog.
    EXPECT_FALSE(command->Completed());

    EXPECT_EQ(Logged::Take("Couldnt find Sprite for ChallengeIcons/calm"), 1);

    dialog->GoBack();
    ASSERT_TRUE(StepUntil([&] { return command->Completed(); }, 2));
    EXPECT_TRUE(StepUntil([&] { return !dialog->Visible(); }, 2));
}

// All six challenges are loaded as reached and already checked, so there is nothing to count up
// and no slot to fill.
TEST_F(ChallengeDialog, WithNothingActiveItCongratulatesAndIsDoneAtOnceAndThenSynchronises) {
    const auto social = Add<app::PlatformSocialProvider>();
    social->Reinitialize();
    for (std::int32_t id = 1; id <= 6; ++id) tracker->Find(id)->Load(2, 2, 0);
    const auto command = Run();
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
    Step();
    EXPECT_TRUE(dialog->congratulations->ActiveSelf());
    EXPECT_THAT(Slots(), ElementsAre(0, 0, 0));
    EXPECT_TRUE(dialog->doneButtons->ActiveSelf());
    // Completions that were checked earlier are not reported a second time.
    EXPECT_THAT(analytics.events, IsEmpty());
    // The synchronisation unlocks the achievement of the shown "SteamAchievement" challenge.
    Step();
    EXPECT_THAT(device->phone.achievements, ElementsAre(Pair("calm", 100)));
    dialog->GoBack();
    ASSERT_TRUE(StepUntil([&] { return command->Completed(); }, 2));
}

TEST_F(ChallengeDialog, ALevelUpStoresTheTrayAndEveryLevelsRecordWithTheCheckBeforeTheBarMoves) {
    // Two completions shown: level 3. The third brings level 4.
    tracker->Find(1)->Load(1, 1, 0);
    tracker->Find(2)->Load(2, 2, 0);
    // One step is left to show, from 1 to 2. It makes the third completion, which is what the
    // level table asks for level 4.
    tracker->Find(3)->Load(2, 1, 0);
    tracker->SaveProgress();
    app::Prefs::SetLastAccountInt("SelectedTray", 3);
    int levelChanges = 0;
    dialog->levelUpBar->OnLevelChanged.Add(dialog.Get(), [&] { ++levelChanges; });
    // The curve needs four seconds to reach 1, which leaves the bar well short of its end when the
    // restart comes.
    dialog->levelUpBar->curve = engine::AnimationCurve::Linear(0, 0, 4, 1);
    Run();
    ASSERT_TRUE(StepUntil([&] { return dialog->levelUpBar->XpBar->GetBool("Progressing"); }, 10));
    // The bar still holds the old level here, while the checks after the restart find the new one
    // stored. Saving must therefore come before the animation.
    EXPECT_EQ(dialog->levelUpBar->CachedLevel()->Level, 3);

    // A kill while the bar moves keeps what the level-up stored.
    Restart();
    EXPECT_EQ(core::KVRPlayerPrefs::GetInt("SelectedTray:" + ada.ToString(), -1), 4);
    EXPECT_EQ(StoredChecked(3), 2);
    // Reaching level 4 adds one record of 100 for each level from 2 up to it, not just for the new
    // one. Nothing has been posted, so all three are still pending.
    const auto pending = online::PendingScoreboardEvents::Read(ada.ToString());
    ASSERT_EQ(pending.size(), 3U);
    for (const char* event : {"level2", "level3", "level4"}) {
        ASSERT_TRUE(pending.TryGet(event)) << event;
        const std::int32_t* count = pending.TryGet(event)->TryGet("100");
        EXPECT_EQ(count ? *count : 0, 1) << event;
    }
    // The bar announces a level only when its move gets there, and the restart came first.
    EXPECT_EQ(levelChanges, 0);
}

TEST_F(ChallengeDialog, TheBarFillsWithinTheLevelAndEndsItsMoveAtTheLastLevel) {
    const auto bar = dialog->levelUpBar;
    EXPECT_FLOAT_EQ(LevelUpBarRenderer::ConvertToFillAmount(nullptr), 0);
    // Level 1 starts with 0.2 of the bar filled, and the completions share the remaining 0.8. One
    // of the four needed gives 0.2 + 0.25 * 0.8 = 0.4.
    levels->Levels = {{.Level = 1, .ChallengesRequired = 0, .InitialFillPercentage = 0.2F},
                      {.Level = 2, .ChallengesRequired = 4}};
    tracker->Find(1)->Load(1, 1, 0);
    EXPECT_FLOAT_EQ(LevelUpBarRenderer::ConvertToFillAmount(levels.Get()), 0.2F + 0.25F * 0.8F);
    // Five completions exceed the four that the last level needs. With no further level to fill
    // towards, the bar is full rather than beyond 1.
    for (std::int32_t id = 2; id <= 5; ++id) tracker->Find(id)->Load(2, 2, 0);
    EXPECT_FLOAT_EQ(LevelUpBarRenderer::ConvertToFillAmount(levels.Get()), 1);
    EXPECT_FLOAT_EQ(RankProgress(*levels), 1);

    // A curve that never reaches 1 still ends the move, at its target.
    bar->curve = engine::AnimationCurve::Linear(0, 0, 2, 0.5F);
    // The curve rises to 0.5 over two seconds, so after one second it reads 0.25. When its time is
    // up, the bar is set to the target of 1 all the same.
    const auto move = Start(bar->MoveProgressBar(0, 1));
    StepFor(1);
    EXPECT_NEAR(bar->XpBar->GetFloat("Progress"), 0.25F, 0.05F);
    ASSERT_TRUE(StepUntil([&] { return move->IsDone(); }, 3));
    EXPECT_FLOAT_EQ(bar->XpBar->GetFloat("Progress"), 1);

    // The curve's time runs at the bar's pace, and a curve beyond 1 holds the bar at its target.
    const struct {
        engine::AnimationCurve curve;
        // The duration multiplies the elapsed time instead of setting a length. In the first row
        // 0.5 seconds at a duration of 2 is curve time 1, halfway up a curve of length 2, so 0.5.
        // In the second row the curve reads 1.5 and the bar stays at 1.
        float duration, seconds, progress;
    } moves[] = {
        {engine::AnimationCurve::Linear(0, 0, 2, 1), 2, 0.5F, 0.5F},
        {engine::AnimationCurve::Linear(0, 0, 1, 3), 1, 0.5F, 1},
    };
    for (const auto& each : moves) {
        bar->curve = each.curve;
        bar->levelupProgressDuration = each.duration;
        const auto moving = Start(bar->MoveProgressBar(0, 1));
        StepFor(each.seconds);
        EXPECT_NEAR(bar->XpBar->GetFloat("Progress"), each.progress, 0.05F) << each.duration;
        // Each move has to end before the next row starts, as both would write the same Progress
        // value.
        ASSERT_TRUE(StepUntil([&] { return moving->IsDone(); }, 3));
    }
}

TEST_F(ChallengeDialog, TheCompletedEventCarriesTheChallengeAndTheLevelWhenThereIsOne) {
    // Three checked completions put the account at level 4, the last one, hence a rank of 4 and a
    // rank progress of 1 below.
    tracker->Find(1)->Load(1, 1, 0);
    tracker->Find(2)->Load(2, 2, 0);
    tracker->Find(3)->Load(2, 2, 0);
    AnalyticsChallengeComplete complete(*tracker->Find(5), "");
    const Value event = DecodedAnalytics(complete, analytics);
    std::vector<std::string> keys;
    for (const auto& [key, value] : event.As<Value::Map>()) keys.push_back(key);
    // ElementsAre also fixes the order of the keys, so moving a field in the event fails here.
    EXPECT_THAT(keys, ElementsAre("game", "clientOccurred", "eventName", "environment", "device_id", "challenge_id",
                                  "challenge_name", "player_rank", "rank_progress"));
    EXPECT_EQ(event["challenge_name"], Value("Trader"));
    EXPECT_EQ(event["player_rank"].Integer(), 4);
    EXPECT_DOUBLE_EQ(event["rank_progress"].Number(), 1);
    AnalyticsChallengeOffered offered(*tracker->Find(5), "tamble");
    EXPECT_EQ(DecodedAnalytics(offered, analytics)["eventName"], Value("AnalyticsChallengeOffered"));

    // Without a level table the event is still sent, but it leaves the rank out instead of sending
    // a zero.
    engine::Destroy(levels->sceneObject());
    Step();
    AnalyticsChallengeComplete withoutLevels(*tracker->Find(5), "");
    EXPECT_FALSE(DecodedAnalytics(withoutLevels, analytics).As<Value::Map>().TryGet("player_rank"));
    EXPECT_THROW(AnalyticsChallengeOffered(*tracker->Find(5), ""), engine::Exception);
}

TEST_F(ChallengeDialog, ASubscriberShowsItsTargetOnACompletionUntilTheDialogShows) {
    const auto marker = NewObject("Marker");
    const auto subscriber = Add<ChallengeCompletedSubscriber>();
    subscriber->target = marker;
    // The subscriber hides its target by itself once it has started; nothing else in the test
    // touches the marker.
    Step(2);
    EXPECT_FALSE(marker->ActiveSelf());
    // Reached 1 with 0 checked is a completion that the dialog has not shown yet, which is what
    // the marker stands for.
    tracker->Find(1)->Load(1, 0, 0);
    GameFinished(false, 0).Fire();
    // No frame is stepped after the event, so the target has to appear while the event is handled.
    EXPECT_TRUE(marker->ActiveSelf());
    Run();
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
    Step();
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(ChallengeDialog, ProgressBeyondTheRequiredCountsOnlyToItAndTheLastCompletionLeavesItsSlotOut) {
    const auto social = Add<app::PlatformSocialProvider>();
    social->Reinitialize();
    // With these five finished and checked, no challenge is left to take over the slot once 5
    // completes.
    for (const std::int32_t id : {1, 2, 3, 4, 6}) tracker->Find(id)->Load(2, 2, 0);
    // Only this one is left, and it stands for an achievement of its own.
    const auto trader = tracker->Find(5);
    trader->TaggedAs(OfflineChallenges::AndroidAchievement("trader"));
    trader->Required = 2;
    // Reached 7, required 2: the count must stop at 2, and the completion must be reported once.
    trader->Load(7, 0, 0);
    // Six completions of ten: the bar moves within the level, from 0.5 to 0.6.
    levels->Levels = {{.Level = 1, .ChallengesRequired = 0}, {.Level = 2, .ChallengesRequired = 10}};
    Run();
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
    const auto slot = dialog->ChallengeRenderers[0];
    EXPECT_THAT(Slots(), ElementsAre(5, 0, 0));
    // Before the count-up the bar shows the five checked completions only, 5 / 10. The sixth is
    // added when the dialog has counted it.
    EXPECT_FLOAT_EQ(dialog->levelUpBar->XpBar->GetFloat("Progress"), 0.5F);
    EXPECT_EQ(slot->nameRenderer->Text(), "Trader");
    EXPECT_EQ(slot->iconRenderer->sprite, engine::Resources::Load<engine::Sprite>("ChallengeIcons/trader"));
    EXPECT_TRUE(StepUntil([&] { return slot->Animator()->CurrentStateName() == "Tick"; }, 2));

    // Two steps of a second each, not seven.
    ASSERT_TRUE(StepUntil([&] { return !Completions().empty(); }, 3.5F));
    EXPECT_EQ(ProgressText(0), "2/2");
    // Contains leaves room for achievements that the other finished challenges unlock.
    EXPECT_THAT(device->phone.achievements, Contains(Pair("trader", 100)));
    ASSERT_TRUE(StepUntil([&] { return dialog->doneButtons->ActiveSelf(); }, 5));
    // With no successor the slot plays its exit and keeps its last text, instead of being refilled
    // as in the count-up test.
    EXPECT_EQ(slot->Animator()->CurrentStateName(), "Gone");
    EXPECT_EQ(ProgressText(0), "2/2");
    EXPECT_THAT(Completions(), ElementsAre(5));
    EXPECT_FLOAT_EQ(dialog->levelUpBar->XpBar->GetFloat("Progress"), 0.6F);
    EXPECT_FLOAT_EQ(dialog->levelUpBar->CachedFillAmount(), 0.6F);
}

TEST_F(ChallengeDialog, CloseRestoresTheTimeAndTheBoardOnlyOnceTheDialogMayBeLeft) {
    // The board's pointer of a match scene, held still as the dialog found it; never started, it needs no board.
    const auto pointer = Add<playmat::WuxClickAndDrag>();
    pointer->SetEnabled(false);
    pointer->SetDisableSelections(true);
    // Shown directly and not through the command, so no count-up runs and the test alone decides
    // when the done button is active.
    commands::CommandUtil::Execute(dialog->Show());
    Step(3);
    // A stopped clock makes it visible whether Close restored the time: the scale stays 0 while
    // leaving is barred and becomes 1 when it is allowed.
    engine::Time::SetScale(0);
    dialog->DoneButtonActive(false);
    dialog->Close();
    Step(3);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(engine::Time::Scale(), 0);
    EXPECT_TRUE(pointer->DisableSelections());
    dialog->DoneButtonActive(true);
    dialog->Close();
    // Read without stepping a frame: the time is restored within Close itself, unlike the board's
    // selections, which wait for the dialog to fade.
    EXPECT_EQ(engine::Time::Scale(), 1);
    // The board takes choices again only once the dialog has gone.
    Step();
    EXPECT_TRUE(dialog->animator->sceneObject().ActiveInHierarchy());
    EXPECT_TRUE(pointer->DisableSelections());
    ASSERT_TRUE(StepUntil([&] { return !dialog->animator->sceneObject().ActiveInHierarchy(); }, 3));
    // One more frame lets whatever waits for the dialog to vanish run before the selections are
    // checked.
    Step();
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(pointer->DisableSelections());
}

TEST_F(ChallengeDialog, ALevelUpFillsTheBarGlowsAndNamesTheNewLevelBeforeTheBarMovesOnAndPostsEachLevelsRecord) {
    const HttpServer scoreboards(HttpAnswer{}, Tls());
    app::Prefs::Get().PlatformScoreboardURL.SetWithoutSave(scoreboards.Url(""));
    app::Prefs::Get().PlatformScoreboardClient.SetWithoutSave("plon");
    // A signed-in account and a service address let the records be posted. In the test with the
    // restart neither is set up, and they stay pending.
    online::PlatformProvider::SetToken(AdaToken());
    // Level 4 starts half full, and the added level 5 keeps it from being the last one. Three
    // completions are just its threshold, so the bar must settle at 0.5 and not at 1.
    levels->Levels.back().InitialFillPercentage = 0.5F;
    levels->Levels.push_back({.Level = 5, .ChallengesRequired = 5, .Title = "level.title"});
    tracker->Find(1)->Load(1, 1, 0);
    tracker->Find(2)->Load(2, 2, 0);
    tracker->Find(3)->Load(2, 1, 0);
    const auto bar = dialog->levelUpBar;
    const auto title = [](int level) {
        return core::L::LT("level.progression", std::to_string(level), core::L::LT("level.title"));
    };
    int levelChanges = 0;
    bar->OnLevelChanged.Add(dialog.Get(), [&] { ++levelChanges; });
    bar->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    Run();
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
    EXPECT_EQ(bar->text->Text(), title(3));
    float fullest = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The bar is emptied again before the glow is seen, so the highest value is collected
            // frame by frame to prove that it was full first.
            fullest = std::max(fullest, bar->XpBar->GetFloat("Progress"));
            return bar->XpBar->CurrentStateName() == "Glow";
        },
        10));
    EXPECT_FLOAT_EQ(fullest, 1);
    EXPECT_TRUE(bar->XpBar->GetBool("Progressing"));
    EXPECT_EQ(bar->text->Text(), title(4));
    EXPECT_EQ(levelChanges, 1);
    // The bar has started over for level 4 and is still on its way to 0.5, while the title already
    // names the new level.
    EXPECT_LT(bar->XpBar->GetFloat("Progress"), 0.5F);

    ASSERT_TRUE(StepUntil([&] { return dialog->doneButtons->ActiveSelf(); }, 5));
    EXPECT_FALSE(bar->XpBar->GetBool("Progressing"));
    EXPECT_FLOAT_EQ(bar->XpBar->GetFloat("Progress"), 0.5F);
    EXPECT_FLOAT_EQ(bar->CachedFillAmount(), 0.5F);
    EXPECT_EQ(bar->CachedLevel()->Level, 4);
    EXPECT_EQ(levelChanges, 1);

    // Each level's record reaches the service, and none is left to post.
    ASSERT_TRUE(WaitFor([&] { return scoreboards.Requests().size() >= 3; }));
    std::vector<std::string> posted;
    for (const auto& request : scoreboards.Requests()) posted.push_back(request.method + " " + request.target);
    EXPECT_THAT(posted, UnorderedElementsAre("POST /scoreboard/v1/scores?product=plon&event=level2&delta=100",
                                             "POST /scoreboard/v1/scores?product=plon&event=level3&delta=100",
                                             "POST /scoreboard/v1/scores?product=plon&event=level4&delta=100"));
    // A record leaves the pending store only some time after its request arrived, so this needs a
    // wait of its own.
    EXPECT_TRUE(WaitFor([&] { return online::PendingScoreboardEvents::Read(ada.ToString()).empty(); }));
    Logged::TakeAll();
}

TEST_F(ChallengeDialog, AtTheEndOfAGameItShowsOverTheDialogOnTopAndOtherwiseGoesOnFromIt) {
    const auto home = core::Finder::FindOrThrow<NewsHome>();
    // Both rounds share one scene. The first hides the home dialog, so each round shows it again
    // and waits until it is on top.
    for (const bool endOfGame : {false, true}) {
        commands::CommandUtil::Execute(home->Show());
        ASSERT_TRUE(StepUntil([&] { return home->Visible() && ui::DialogRenderer::Top() == home; }, 2));
        const auto command = std::make_shared<ShowAndUpdateChallengeDialog>(endOfGame);
        commands::CommandUtil::Execute(command);
        // No progress is loaded in this test, so there is nothing to count up and the done buttons
        // come quickly.
        ASSERT_TRUE(StepUntil([&] { return dialog->Visible() && dialog->doneButtons->ActiveSelf(); }, 3));
        Step(10);
        EXPECT_EQ(dialog->EndOfGame()->IsEndOfGame(), endOfGame);
        // At the end of a game the dialog lies over home, which stays visible; otherwise it takes
        // home's place. The ten frames before give home time to go.
        EXPECT_EQ(home->Visible(), endOfGame) << endOfGame;
        dialog->GoBack();
        ASSERT_TRUE(StepUntil([&] { return command->Completed() && !dialog->Visible(); }, 3));
    }
}

}  // namespace
}  // namespace kvr::menus
