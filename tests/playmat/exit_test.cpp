#include <gmock/gmock.h>

#include "app/scenes/scene_change_model.h"
#include "commands/runners/command_executor.h"
#include "engine/time/time.h"
#include "match/consumer/game_message_queue.h"
#include "match/model/match_model.h"
#include "match/model/quillan_match.h"
#include "match/navigation/menu_navigation.h"
#include "net/json/json.h"
#include "online/matchmaking/play_queue.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/exit/match_exit.h"
#include "playmat/exit/match_screen_commands.h"
#include "support/logged.h"
#include "support/match/online_match_test.h"
#include "support/match/recording_menus.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

/// A match model that records its exits and hand-overs instead of leaving the scene.
class RecordingMatchModel : public match::MatchModel {
public:
    commands::CommandPtr GetMatchExitCommand(bool returnToMenu) override {
        // Pairs the argument with IsViewingResults as it stands at the moment of the call: {true,
        // false} is an exit to the menu with no results on view, {false, false} one bound
        // elsewhere.
        exits.push_back({returnToMenu, IsViewingResults});
        // An empty routine wrapped as a command, so whoever runs the exit gets something that ends
        // while the test scene stays loaded.
        return commands::AsCommand(nothing());
    }
    // Empty until a test sets the field; the next-game test needs it to tell its own turns from
    // another player's.
    std::optional<core::AccountID> GetPlayerAccountID() const override { return account; }
    Routine PassToNewPlayer(core::AccountID newAccountID) override {
        handedTo.push_back(newAccountID);
        ++handOvers;
        co_return;
    }

    std::vector<std::pair<bool, bool>> exits;
    // Grows together with handedTo; it serves the tests whose message carries no account worth
    // comparing.
    int handOvers = 0;
    std::vector<core::AccountID> handedTo;
    std::optional<core::AccountID> account;

private:
    // The co_return alone makes this a coroutine, one that ends without doing anything.
    static Routine nothing() { co_return; }
};

/// A match that records what is written to it and when it is left, instead of playing.
class RecordingMatch : public match::QuillanMatch {
public:
    // Kept as JSON text, so a test compares messages by content and not by pointer.
    void Write(net::Payload message) override { written.push_back(net::JSON::ToJSON(message)); }
    Routine LeavePlaymatWithoutResigning() override {
        // Called before the routine ends, so the callback sees the state at the moment of leaving,
        // such as how many menus had been opened by then.
        if (onLeave) onLeave();
        co_return;
    }

    std::vector<std::string> written;
    std::function<void()> onLeave;
};

/// Shows its results in a dialog of the scene, and notes whether the dialog on top had gone by then.
class DialogResults : public ShowMatchResults {
public:
    // The first dialog is only looked at; the second is the one put up as the results.
    DialogResults(app::SaveMetaData save, Ref<ui::DialogRenderer> top, Ref<ui::DialogRenderer> shows)
        : ShowMatchResults(std::move(save)), top(std::move(top)), shows(std::move(shows)) {}

    // Empty until the results show, so a comparison with false fails both when the top dialog was
    // still up and when the results never came.
    std::optional<bool> topVisibleThen;

protected:
    Routine showMatchResultsDialog(std::optional<std::string> /*results*/) override {
        // Sampled before the second dialog starts to show, so that show cannot affect the answer.
        topVisibleThen = top->Visible();
        // Hands the dialog to the base class, which is expected to hide it afterwards; this class
        // never hides it itself.
        resultsDialog = shows;
        co_yield shows->Show();
    }

private:
    Ref<ui::DialogRenderer> top;
    Ref<ui::DialogRenderer> shows;
};

/// Shows nothing of its own, as an edition's results would.
class PlainResults : public ShowMatchResults {
public:
    using ShowMatchResults::ShowMatchResults;

    // Stays empty if the results were never shown, which the comparison with the save's text then
    // catches.
    std::optional<std::string> shown;

protected:
    // Leaves resultsDialog alone and ends at once, so a run goes straight on to what follows the
    // results.
    Routine showMatchResultsDialog(std::optional<std::string> results) override {
        shown = std::move(results);
        co_return;
    }
};

/// Exposes how the next-game button weighs a listing.
class ListedNextGame : public PlaymatNextGameButton {
public:
    using PlaymatNextGameButton::evaluate;

protected:
    // With no request to return, the listings weighed are those the tests pass to evaluate.
    std::shared_ptr<online::GetReconnectableGames> getReconnectableGames() override { return nullptr; }
};

/// Exposes the context a projectile effect plays in.
class ExposedTargetedEffect : public TargetedEffect {
public:
    using TargetedEffect::ApplyContext;
    using TargetedEffect::TargetedEffect;
};

// Deals a board with the recording model in place and holds the executor that runs the commands
// under test.
class ExitTest : public PlaymatBoardTest {
protected:
    ExitTest() {
        model = Add<RecordingMatchModel>();
        // Messages are matched to the game on show by this id; a test that needs another game
        // makes a new one.
        model->GameID = core::GameID::New();
        DealBoard();
        executor = commands::CommandExecutor::Find();
    }

    // Runs the work and steps until its routine is done or the seconds have passed. True says only
    // that the routine ended, which a failing command also does, as the hand-over without its
    // signal shows.
    bool finished(const SequencePtr& work, float seconds = 2) {
        const RoutineHandle running = executor->Execute(work);
        return StepUntil([&] { return running->IsDone(); }, seconds);
    }

    Ref<RecordingMatchModel> model;
    Ref<commands::CommandExecutor> executor;
};

TEST_F(ExitTest, WhatShowsInLiveGamesOnlyWaitsForTheMatchAndThenFollowsIt) {
    const auto session = [](const char* live) {
        auto made = std::make_shared<net::KVRGameSession>();
        made->GameProperties.push_back({.Key = "LiveGame", .Value = live});
        return made;
    };
    for (const auto& [live, shown] : {std::pair{"true", true}, std::pair{"false", false}}) {
        const auto only = NewObject("LiveOnly")->AddComponent<EnableOnLiveGames>();
        // Several steps pass with no match, so the object staying active shows that it waits and
        // does not decide early.
        Step(3);
        EXPECT_TRUE(only->sceneObject().ActiveSelf()) << "waits while no match is there";
        const auto match = Add<match::QuillanMatch>();
        // Set before the next step, so the session is already there when the component first gets
        // to look at the match.
        match->GameSession = session(live);
        Step(2);
        EXPECT_EQ(only->sceneObject().ActiveSelf(), shown) << live;
        // The match must go before the next round: one left over would decide for the new
        // component before its waiting could be seen.
        DestroyImmediate(match->sceneObject());
        DestroyImmediate(only->sceneObject());
    }
}

TEST_F(ExitTest, ACancelledResignGivesTheBoardBackOnlyWhenThePlaymatOpenedIt) {
    const auto dialog = At<ResignDialogRenderer>("Exits/ResignDialog");
    // Any speed but 1 would do: it tells a reset to 1 apart from no change at all.
    Time::SetScale(0.5F);
    // Shown directly and not through the button, so the cancel has nothing of the playmat's to
    // give back and the speed stays at 0.5.
    executor->Execute(dialog->Show());
    StepFor(0.5F);
    dialog->Cancel();
    StepFor(0.5F);
    EXPECT_EQ(Time::Scale(), 0.5F);
    EXPECT_FALSE(pointer->DisableSelections());

    NewObject("ResignButton")->AddComponent<PlaymatResignButton>()->Open();
    // Checked without a step in between: opening from the button locks selections and marks the
    // dialog within the call. The cancel further down undoes both and sets the speed to 1.
    EXPECT_TRUE(pointer->DisableSelections());
    EXPECT_TRUE(dialog->IsFromPlaymat());
    StepFor(0.5F);
    dialog->Cancel();
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(pointer->DisableSelections());
    EXPECT_FALSE(dialog->IsFromPlaymat());
}

TEST_F(ExitTest, AResignationConfirmedFromThePlaymatRestoresTheSpeedHidesTheDialogAndResignsOnTheServer) {
    const auto match = Add<RecordingMatch>();
    Add<match::SimpleGameMessageQueue>()->Observe(*model->GameID);
    const auto dialog = At<ResignDialogRenderer>("Exits/ResignDialog");
    Time::SetScale(0.5F);
    NewObject("ResignButton")->AddComponent<PlaymatResignButton>()->Open();
    StepFor(0.5F);
    ASSERT_TRUE(dialog->Visible());

    dialog->Resign();
    // No step comes between Resign and these checks, so the speed, the flag, the message and the
    // exit are all settled within the call; only the hiding takes time.
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(dialog->IsFromPlaymat());
    EXPECT_TRUE(model->HasResigned);
    // ElementsAre also fixes the number: one resignation is written, not one for the dialog and
    // another for the exit.
    EXPECT_THAT(match->written,
                ::testing::ElementsAre(net::JSON::ToJSON(std::make_shared<net::ResignPBMGame>(*model->GameID))));
    EXPECT_THAT(model->exits, ::testing::ElementsAre(std::pair{true, false}));
    EXPECT_TRUE(StepUntil([&] { return !dialog->Visible(); }, 2));
}

TEST_F(ExitTest, AProjectileOnAPhoneAlsoAsksForThePhonesAnimators) {
    // Built before any platform is chosen, so ApplyContext has to look at the platform on each
    // call to give both answers.
    ExposedTargetedEffect effect({}, {}, content::TemplateFlavorContext());
    for (const auto& [platform, context] :
         {std::pair{Phone, "Card, Phone, Projectile"}, std::pair{Tablet, "Card, Projectile"}}) {
        RunOn(platform);
        EXPECT_EQ(effect.ApplyContext(content::TemplateFlavorContext({"Card"})).ToString(), context) << platform;
    }
}

TEST_F(ExitTest, AProjectileHoldsItsContextFromTheMomentItIsBuilt) {
    for (const auto& [platform, context] :
         {std::pair{Phone, "Card, Phone, Projectile"}, std::pair{Tablet, "Card, Projectile"}}) {
        RunOn(platform);
        // Here the effect is built after the platform is chosen, and its context is read without
        // any call to ApplyContext.
        const TargetedEffect effect({}, {}, content::TemplateFlavorContext({"Card"}));
        EXPECT_EQ(effect.Context().ToString(), context) << platform;
    }
}

TEST_F(ExitTest, TheRatingChangeIsShownInPlainDecimal) {
    const auto dialog = At<HasResignedDialogRenderer>("Exits/ResignedDialog");
    // The smallest int is the edge case: its magnitude, 2147483648, does not fit an int, so
    // writing the sign and then the negated number would overflow.
    for (const auto& [change, text] :
         {std::pair(-12, "-12"), std::pair(12, "12"), std::pair(std::numeric_limits<int>::min(), "-2147483648")}) {
        dialog->EloChanges("Wren", change, 1488);
        EXPECT_EQ(dialog->EloChange->Text(), text);
        EXPECT_EQ(dialog->NewEloScore->Text(), "1488");
        EXPECT_EQ(dialog->unrankedname->Text(), "Wren");
    }
}

TEST_F(ExitTest, TheServersResignationShowsTheDialogForTheGameOnShowOnlyAndWithoutAPlayerAnEmptyName) {
    Add<app::SceneChangeModel>()->CurrentScene = "PlaymatTest";
    auto message = std::make_shared<net::ResignedFromGame>();
    // A new id makes this a resignation from some other game: the command has to finish and leave
    // the dialog's text empty.
    message->gameID = core::GameID::New();
    message->eloChange = -7;
    ASSERT_TRUE(finished(std::make_shared<ResignedFromGameCommand>(message)));
    const auto dialog = At<HasResignedDialogRenderer>("Exits/ResignedDialog");
    EXPECT_EQ(dialog->EloChange->Text(), "");

    // The same message is sent again, now for the game on show, so the id alone accounts for the
    // different outcome.
    message->gameID = model->GameID;
    // Old text in the label shows that a missing player writes an empty name over it and does not
    // just skip the label.
    dialog->username->SetText("stale");
    EXPECT_TRUE(finished(std::make_shared<ResignedFromGameCommand>(message)));
    EXPECT_EQ(dialog->EloChange->Text(), "-7");
    EXPECT_EQ(dialog->username->Text(), "");
}

// The dialog's show goes on by itself: the command that showed it may be given up half way.
TEST_F(ExitTest, TheResignedDialogShowsInFullWhenItsCommandIsGivenUp) {
    Add<app::SceneChangeModel>()->CurrentScene = "PlaymatTest";
    Step();
    auto message = std::make_shared<net::ResignedFromGame>();
    message->gameID = model->GameID;
    const auto command = std::make_shared<ResignedFromGameCommand>(message);
    const auto dialog = At<HasResignedDialogRenderer>("Exits/ResignedDialog");
    const RoutineHandle running = executor->Execute(command);
    // Catches the moment between the animator's object turning active and the dialog counting as
    // visible; the next assertion makes sure the show is still under way.
    ASSERT_TRUE(StepUntil([&] { return dialog->animator->sceneObject().ActiveSelf(); }, 1));
    ASSERT_FALSE(dialog->Visible());
    running->Stop();
    // After the stop and this call nothing of the command is left to carry the show on, so
    // becoming visible has to come from a routine that the command does not own.
    command->Abandon();
    StepFor(1);
    EXPECT_TRUE(dialog->Visible()) << "left half shown";
}

TEST_F(ExitTest, TheNextGameGoesToAnUnvisitedGameAndOnceAllAreVisitedToTheLastListed) {
    const auto account = core::AccountID::New();
    const auto other = core::AccountID::New();
    Add<NextGameProvider>();
    Add<net::Notifications>();
    const auto button = Build(R"({"name": "NextGame", "children": [{"name": "Count", "RectTransform": {},
        "Canvas": {}, "Label": {}}]})");
    const auto next = button->AddComponent<ListedNextGame>();
    next->GameCount = button->transform().Find("Count")->GetComponent<Label>();
    Step();
    const auto provider = core::Finder::FindOrThrow<NextGameProvider>();
    std::vector<app::SaveMetaData> games;
    for (int i = 0; i < 5; ++i) {
        app::SaveMetaData game;
        game.gameID = core::GameID::New();
        // Game 3 is another player's turn and game 4 becomes the one on show, which leaves 0, 1
        // and 2 to count.
        game.activePlayer = i == 3 ? other : account;
        games.push_back(game);
    }
    // The current game and one of another player's turn do not count.
    games[4].gameID = *model->GameID;
    model->account = account;
    // Two of the three counting games are visited. The label still reads 3, since visits do not
    // lower the count, and game 1 is the only target left.
    provider->previouslyVisitedGames = {games[0].gameID, games[2].gameID};
    next->evaluate(games);
    EXPECT_EQ(next->GameCount->Text(), "3");
    ASSERT_TRUE(next->Next());
    EXPECT_EQ(next->Next()->gameID, games[1].gameID);

    // A target once found stays while nothing new comes, and the visited list is kept.
    provider->previouslyVisitedGames.push_back(games[1].gameID);
    // All three are visited by now. This button keeps game 1 because it already holds it, where
    // one without a target would empty the list.
    next->evaluate(games);
    EXPECT_EQ(next->Next()->gameID, games[1].gameID);
    EXPECT_EQ(provider->previouslyVisitedGames.size(), 3);

    // A playmat's button without a target, once all are visited, empties the list and goes to the last listed.
    const auto again = Build(R"({"name": "NextGameAgain"})")->AddComponent<ListedNextGame>();
    Step();
    again->evaluate(games);
    // The last listed is the last that counts: game 2, though games 3 and 4 stand behind it in the
    // vector.
    EXPECT_EQ(again->Next()->gameID, games[2].gameID);
    EXPECT_TRUE(provider->previouslyVisitedGames.empty());

    // An empty listing takes no target away; on the button with a label it clears the text instead
    // of writing 0.
    again->evaluate({});
    EXPECT_EQ(again->Next()->gameID, games[2].gameID);
    next->evaluate({});
    EXPECT_EQ(next->GameCount->Text(), "");
}

TEST_F(ExitTest, ResultsOfEveryKindOfMatchGoOnToTheContinueGameMenu) {
    const auto menus = std::make_shared<RecordingMenus>();
    match::MenuNavigation::SetNavigation(menus);
    for (const net::MatchType type :
         {net::MatchType::Tutorial, net::MatchType::Solo, net::MatchType::PassAndPlay, net::MatchType::PBM}) {
        model->MatchType = type;
        app::SaveMetaData save;
        save.gameResults = "won";
        const auto results = std::make_shared<PlainResults>(save);
        // The command ends only after its results are shown, so the text can be read straight
        // after.
        ASSERT_TRUE(finished(results));
        EXPECT_EQ(results->shown, "won");
    }
    match::MenuNavigation::SetNavigation(nullptr);
    // Each is also true of an empty list; the size check below is what shows that all four rounds
    // opened the menu.
    EXPECT_THAT(menus->menus, ::testing::Each(std::string("continue game")));
    EXPECT_EQ(menus->menus.size(), 4);
    // Results lead to a menu and ask the model for no exit command.
    EXPECT_TRUE(model->exits.empty());
}

TEST_F(ExitTest, ResultsEndTheOnlineMatchAndHideTheDialogOnTopBeforeTheyShowAndTheirOwnDialogAfterwards) {
    const auto menus = std::make_shared<RecordingMenus>();
    match::MenuNavigation::SetNavigation(menus);
    const auto online = Add<TestOnlineMatch>();
    const auto top = At<ResignDialogRenderer>("Exits/ResignDialog");
    const auto shown = At<HasResignedDialogRenderer>("Exits/ResignedDialog");
    executor->Execute(top->Show());
    // Waits until the resign dialog is both visible and on top, since the results are to hide
    // whichever dialog is on top when they start.
    ASSERT_TRUE(StepUntil([&] { return top->Visible() && ui::DialogRenderer::Top() == top; }, 1));

    const auto results = std::make_shared<DialogResults>(app::SaveMetaData(), top, shown);
    ASSERT_TRUE(finished(results));
    match::MenuNavigation::SetNavigation(nullptr);
    EXPECT_TRUE(online->gameOver) << "no reconnect starts after the results";
    // Compares an optional, so it also fails if the results dialog was never reached.
    EXPECT_EQ(results->topVisibleThen, false);
    EXPECT_FALSE(top->Visible());
    EXPECT_FALSE(shown->Visible());
    EXPECT_THAT(menus->menus, ::testing::ElementsAre("continue game"));
}

TEST_F(ExitTest, OpeningAGameFromANotificationFirstLeavesTheMatchOnShowForThePlaymat) {
    const auto menus = std::make_shared<RecordingMenus>();
    match::MenuNavigation::SetNavigation(menus);
    Add<online::PlayQueue>();
    const auto match = Add<RecordingMatch>();
    // Empty means the match was never left, 0 that it was left before any menu was asked for, and
    // 1 that the reconnect came first.
    std::optional<std::size_t> menusAskedWhenLeft;
    match->onLeave = [&] { menusAskedWhenLeft = menus->menus.size(); };

    EXPECT_TRUE(finished(std::make_shared<MoveToPBMPlaymat>(core::GameID::New())));
    match::MenuNavigation::SetNavigation(nullptr);
    EXPECT_EQ(menusAskedWhenLeft, 0U) << "left before the reconnect";
    // Bound for the playmat, the exit opens no menu of its own.
    EXPECT_THAT(model->exits, ::testing::ElementsAre(std::pair{false, false}));
    EXPECT_THAT(menus->menus, ::testing::ElementsAre("reconnect"));
}

TEST_F(ExitTest, TheBackButtonNeedsTheMatchModel) {
    // The fixture has already added a model, so it has to go before the button gets its first
    // step.
    DestroyImmediate(model);
    NewObject("Back")->AddComponent<PlaymatBackButton>();
    Step();
    EXPECT_EQ(Logged::Take("Could not find MatchModel"), 1);
}

TEST_F(ExitTest, AHandOverKeepsTheBoardLockedUntilTheDialogUnblocksThenPassesTheAccountAndRestoresTheCamera) {
    const auto camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    StepFor(2);
    camera->CutTo(camera->PositionFor("Market"));
    // Saves the Market view while the camera is then moved to Seat1, so a return to the saved
    // place can be told from standing still. The ASSERT_NE rules out two places that coincide.
    camera->SavePosition("default");
    const Vector3 saved = camera->CamT().Position();
    camera->CutTo(camera->PositionFor("Seat1"));
    ASSERT_NE(camera->CamT().Position(), saved);

    auto message = std::make_shared<net::PassToPlayer>();
    message->Username = "Tobin";
    message->AccountID = core::AccountID::New();
    const RoutineHandle running = executor->Execute(std::make_shared<PassToPlayerCommand>(message));
    // Long enough for the dialog to come up, yet the signal has not been raised: the name is
    // shown, but account and camera are untouched.
    StepFor(1);
    EXPECT_TRUE(pointer->DisableSelections());
    EXPECT_EQ(At<RichLabel>("Exits/HandOver/Content/Whose")->Text(), "Tobin");
    EXPECT_EQ(model->handOvers, 0);
    EXPECT_FALSE(running->IsDone());

    EXPECT_EQ(camera->CamT().Position(), camera->PositionFor("Seat1")->transform().Position());

    // Stands in for the dialog's own unblocking. Only after it may the account be passed on and
    // the camera go back.
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal->RaiseSignal("Hidden");
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 3));
    EXPECT_THAT(model->handedTo, ::testing::ElementsAre(*message->AccountID));
    EXPECT_EQ(camera->CamT().Position(), saved);
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->Hide();
    EXPECT_FALSE(pointer->DisableSelections());
}

// The hand-over waits for its signal once the dialog has shown; a signal raised while it shows still counts then.
TEST_F(ExitTest, AHandOverUnblocksOnlyOnceItsDialogHasShown) {
    const auto dialog = At<PassAndPlayDialogRenderer>("Exits/HandOver");
    const RoutineHandle running =
        executor->Execute(std::make_shared<PassToPlayerCommand>(std::make_shared<net::PassToPlayer>()));
    // Raised before the first step, while the dialog is still coming up. The command must not end
    // on the next step, and later ends without a second signal.
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal->RaiseSignal("Hidden");
    Step();
    EXPECT_FALSE(running->IsDone()) << "unblocked before the dialog showed";
    EXPECT_EQ(model->handOvers, 0);
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 3));
    // The command ends with the dialog still up, so hiding it is left to the test.
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(model->handOvers, 1);
    dialog->Hide();
}

// The signal lives on the dialog's content, which its hide deactivates: each hand-over waits for a signal of its own.
TEST_F(ExitTest, AHandOverAfterAnotherWaitsForItsOwnSignal) {
    const auto dialog = At<PassAndPlayDialogRenderer>("Exits/HandOver");
    const auto signal = At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal;
    const auto handOver = [&] {
        // An empty message is enough, as only the signals and the count matter here.
        return executor->Execute(std::make_shared<PassToPlayerCommand>(std::make_shared<net::PassToPlayer>()));
    };
    const RoutineHandle first = handOver();
    Step(3);
    // As the player's tap and the end of the dialog's hide would.
    dialog->Hide();
    signal->RaiseSignal("Hidden");
    // Waits for the command and the hide together, so the second hand-over starts from a closed
    // dialog.
    ASSERT_TRUE(StepUntil([&] { return first->IsDone() && !dialog->Visible(); }, 3));
    EXPECT_EQ(model->handOvers, 1);

    const RoutineHandle second = handOver();
    Step(3);
    // Had the first raise been kept, the second command would have ended by now without anyone
    // answering its dialog.
    EXPECT_FALSE(second->IsDone()) << "unblocked by the last hand-over's signal";
    EXPECT_EQ(model->handOvers, 1);
    signal->RaiseSignal("Hidden");
    EXPECT_TRUE(StepUntil([&] { return second->IsDone(); }, 2));
    EXPECT_EQ(model->handOvers, 2);
}

TEST_F(ExitTest, AHandOverWithoutItsSignalFailsAndHandsNothingOver) {
    // The wait then fails on the missing reference: the routine still ends, with one error logged,
    // before it reaches the hand-over.
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal = nullptr;
    const RoutineHandle running =
        executor->Execute(std::make_shared<PassToPlayerCommand>(std::make_shared<net::PassToPlayer>()));
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 3));
    EXPECT_EQ(Logged::Take("A reference that is needed has not been set"), 1);
    EXPECT_EQ(model->handOvers, 0);
}

TEST_F(ExitTest, AHandOverWithoutAccountOrNameStillFinishesAndATurnOfAnotherGameOnlyEnds) {
    const RoutineHandle running =
        executor->Execute(std::make_shared<PassToPlayerCommand>(std::make_shared<net::PassToPlayer>()));
    Step(3);
    EXPECT_EQ(At<RichLabel>("Exits/HandOver/Content/Whose")->Text(), "");
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal->RaiseSignal("Hidden");
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 2));
    EXPECT_EQ(model->handOvers, 1);

    // Without a camera manager the turn is still handed over, and only the camera's return fails.
    DestroyImmediate(core::Finder::FindOrThrow<EnvironmentCameraManager>());
    const RoutineHandle cameraless =
        executor->Execute(std::make_shared<PassToPlayerCommand>(std::make_shared<net::PassToPlayer>()));
    Step(3);
    At<PassAndPlayDialogRenderer>("Exits/HandOver")->signal->RaiseSignal("Hidden");
    EXPECT_TRUE(StepUntil([&] { return cameraless->IsDone(); }, 2));
    // The count has risen although the camera lookup failed, so the account is passed on before
    // the camera is looked for. Swapping the two would lose the turn here.
    EXPECT_EQ(model->handOvers, 2);
    EXPECT_EQ(Logged::Take("Could not find BaseCameraManager"), 1);

    // Offline there is no next-game button to hint, and another game's turn is not this one's to play.
    auto finished = std::make_shared<online::PBMTurnFinished>();
    finished->gameID = core::GameID::New();
    // The local message hides the fixture's method of the same name, hence the explicit this.
    EXPECT_TRUE(this->finished(std::make_shared<PBMTurnFinishedCommand>(finished)));
}

}  // namespace
}  // namespace kvr::playmat
