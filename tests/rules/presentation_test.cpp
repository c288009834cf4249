/*
 * Runs presentation actions, tutorial scripts, trigger publishing and the ranking of AI choices
 * against a test match, and checks the messages, notes and attributes they leave. Most cases build
 * an action, pass it to the match's main thread, then compare what came out. Sent() hands over the
 * labels gathered so far and starts afresh, while LastSent() still finds the newest message of a
 * type afterwards, so the order of the two matters. The trigger and lesson cases also build a
 * second match, to show which state survives a save or a reload.
 */
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/json/json.h"
#include "net/payloads/effects.h"
#include "net/records/client_actions.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"
#include "rules/actions/presentation_actions.h"
#include "rules/ai/ai_choices.h"
#include "rules/reactions/action_decorators.h"
#include "rules/reactions/reaction_actions.h"
#include "rules/triggers/triggers.h"
#include "rules/tutorials/tutorial_script.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::PointTrigger;
using kvr::testing::RulesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace RV = data::RVAttributes;
namespace Core = data::CoreAttributes;

class PresentationTest : public RulesTest {
public:
    void run(const ActionPtr& action) { match->Run(Match::MAIN_THREAD, action); }
    // Builds the action without running it, so the result still has to go through run(). The
    // source becomes the context that listeners see, and it may be null.
    ActionPtr fire(const std::string& name, const EntityPtr& source) {
        return ActionDecorators::Fire(std::make_shared<Event>(name), match)->WithContext(source);
    }
};

TEST_F(PresentationTest, ACutSceneAndAPopupAreUndoneByMessagesOfTheirOwn) {
    const auto scene = std::make_shared<ShowCutSceneAction>(match, "intro");
    run(scene);
    // Undo returns another action and sends nothing by itself until that action is run.
    run(scene->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(Sent(), ElementsAre("all: ShowCutScene", "all: ShowCutScene"));
    const auto undone = LastSent<net::ShowCutScene>();
    EXPECT_FALSE(undone->CutSceneKey);
    // An unset key is left out of the JSON altogether instead of being written as null.
    EXPECT_THAT(net::JSON::ToJSON(net::Payload(undone)), ::testing::Not(::testing::HasSubstr("cutscenekey")));

    const auto popup = std::make_shared<ShowTutorialPopup>(match, "lesson.body", "lesson.title", false);
    run(popup);
    // Taken before the undo runs, because the closing message has the same type and would then be
    // the newest one.
    const auto shown = LastSent<net::ShowPopup>();
    run(popup->Undo(std::make_shared<Context>(match->Playmat)));
    const auto closed = LastSent<net::ShowPopup>();
    EXPECT_EQ(shown->text->ID(), "lesson.body");
    EXPECT_EQ(shown->title->ID(), "lesson.title");
    EXPECT_FALSE(shown->instructionString || shown->modal);
    EXPECT_FALSE(closed->instructionString || closed->modal);
    EXPECT_FALSE(shown->blocking);
    // Closing sends true here although the pop-up was made with false, so the flag is not copied
    // from the pop-up.
    EXPECT_TRUE(closed->blocking);
    // The shared handle ties the closing message to the pop-up it closes, since that message
    // carries neither text nor title.
    EXPECT_EQ(closed->handle, shown->handle);
    EXPECT_FALSE(closed->text || closed->title);
    // Empties the record of the messages checked above, so that the last expectation counts just
    // the two refused pop-ups.
    Sent();
    EXPECT_THROW(run(std::make_shared<ShowTutorialPopup>(match, std::nullopt, "t", true)),
                 engine::ArgumentNullException);
    EXPECT_THROW(run(std::make_shared<ShowTutorialPopup>(match, "m", std::nullopt, true)),
                 engine::ArgumentNullException);
    EXPECT_THAT(Sent(), IsEmpty()) << "a pop-up without its text or title is never shown";
}

TEST_F(PresentationTest, ALessonsEventGoesToItsPlayerOrToAll) {
    const auto lesson = std::make_shared<TutorialAction>();
    lesson->SetAttribute(RV::Points, 7);
    // With a player the event is addressed to that player's index, here 1. Without one, as in the
    // next call, it goes to all.
    run(std::make_shared<EmitTutorialEvent>(match, lesson, match->players[1]));
    // The same lesson is listed twice on purpose: the message must carry two entries, so
    // duplicates are not merged.
    run(std::make_shared<EmitTutorialEvent>(match, std::vector{lesson, lesson}));
    EXPECT_THAT(Sent(), ElementsAre("1: TutorialEvent", "all: TutorialEvent"));
    EXPECT_EQ(LastSent<net::TutorialEvent>()->tutorialActions.size(), 2U);
}

TEST_F(PresentationTest, TheCameraMovesToTheKeyAndPlayerItIsGiven) {
    CameraHelper camera("Table", match->players[0]->AccountID);
    // The camera effect travels inside an EffectPlayed message. The cast gives null for any other
    // effect, so the lambda fits only right after a camera transition.
    const auto sent = [&] {
        return std::dynamic_pointer_cast<net::CameraTransitionEffect>(LastSent<net::EffectPlayed>()->EffectMessage);
    };
    run(camera.TransitionTo("Hand", match));
    EXPECT_EQ(sent()->CameraID, "Hand");
    EXPECT_EQ(sent()->PlayerID, match->players[0]->AccountID);
    // Naming a player replaces the one given to the constructor, for this move and for later ones
    // that name none.
    run(camera.TransitionTo("Board", match->players[1]->AccountID, match));
    EXPECT_EQ(sent()->CameraID, "Board");
    EXPECT_EQ(sent()->PlayerID, match->players[1]->AccountID);
    // TransitionIn takes no key and goes to the last one remembered, which is now "Board" and no
    // longer "Table".
    run(camera.TransitionIn(match));
    EXPECT_EQ(sent()->CameraID, "Board");
    EXPECT_THAT(Sent(), ElementsAre("all: EffectPlayed", "all: EffectPlayed", "all: EffectPlayed"));
}

TEST_F(PresentationTest, TheCameraReturnsToTheLastKeyAfterLeaving) {
    CameraHelper camera("Table", match->players[0]->AccountID);
    // Leaving sends a key of its own and no player, but does not overwrite the remembered pair.
    // That is why the TransitionIn below still finds "Table" and the first player.
    run(camera.TransitionOut(match));
    auto effect = std::dynamic_pointer_cast<net::CameraTransitionEffect>(LastSent<net::EffectPlayed>()->EffectMessage);
    EXPECT_EQ(effect->CameraID, "EnvDrag");
    EXPECT_FALSE(effect->PlayerID);
    run(camera.TransitionIn(match));
    effect = std::dynamic_pointer_cast<net::CameraTransitionEffect>(LastSent<net::EffectPlayed>()->EffectMessage);
    EXPECT_EQ(effect->CameraID, "Table");
    EXPECT_EQ(effect->PlayerID, match->players[0]->AccountID);
    EXPECT_FLOAT_EQ(effect->DelayAfter, 0.5F);
}

TEST_F(PresentationTest, ASnapshotHoldsTheTreeTheAccountsAndNoOptions) {
    const EntityPtr lone = Entity::Make<Entity>(match, "Lone");
    // Listed in the reverse of the players' order, so the comparison below fails if the list is
    // rebuilt from the match instead of being passed on.
    const std::vector accounts{match->players[1]->AccountID, match->players[0]->AccountID};
    run(std::make_shared<SerializeGameState>(lone, accounts, match));
    const auto state = LastSent<net::SerializedGameState>();
    EXPECT_TRUE(state->Entities->Children.empty());
    EXPECT_EQ(state->PlayerAccounts, accounts);
    EXPECT_TRUE(state->GameOptions.empty());
    EXPECT_EQ(state->gameID, match->GameID);
    // GetState() can be asked directly, on an action that was never run.
    EXPECT_EQ(SerializeGameState(lone, accounts, match).GetState()->gameID, match->GameID);
}

TEST_F(PresentationTest, AScenarioTurnRunsOnceForItsPlayersTurnOfThatNumber) {
    // The last two arguments are the player's index and the turn number: the script waits for
    // player 1 on turn 3. The events below miss first by turn (2), then by player (0), then by
    // having no source, and only the fourth matches.
    run(std::make_shared<ScenarioTurnSetup>(match, ActionList{Noted("scripted")}, 1, 3));
    match->Playmat->SetAttribute(RV::OnTurn, 2);
    run(fire("PrePlayerTurn", match->players[1]));
    match->Playmat->SetAttribute(RV::OnTurn, 3);
    run(fire("PrePlayerTurn", match->players[0]));
    run(fire("PrePlayerTurn", nullptr));
    EXPECT_THAT(*notes, IsEmpty());
    run(fire("PrePlayerTurn", match->players[1]));
    // A second matching event adds no note, because the setup is spent after its first run.
    run(fire("PrePlayerTurn", match->players[1]));
    EXPECT_THAT(*notes, ElementsAre("scripted"));
}

/// Three steps: a recorded one, one that is set up again at every load, and a recorded one that runs once.
class Lesson : public TutorialScript {
public:
    Lesson(const MatchPtr& match, std::shared_ptr<std::vector<std::string>> notes)
        : TutorialScript(match), notes(std::move(notes)) {}

    // The order of this list matters, because recorded steps are numbered from 1000 by position.
    // The reloading step takes no number, so the draw step is 1000 and the one that runs once is
    // 1001.
    std::vector<ActionPtr> innerActions() override {
        // The base class does not keep the match alive, so it is locked here and the notes receive
        // an owning pointer.
        const MatchPtr owner = match.lock();
        return {
            When("Draw", std::vector<ActionPtr>{std::make_shared<kvr::testing::Note>(notes, "draw", owner)}),
            WhenAndReload("Draw", std::vector<ActionPtr>{std::make_shared<kvr::testing::Note>(notes, "reload", owner)}),
            WhenOnce("Draw", std::make_shared<TutorialAction>())};
    }

    std::shared_ptr<std::vector<std::string>> notes;
};

TEST_F(PresentationTest, ALessonNumbersItsStepsAndSkipsThoseThatRanBefore) {
    // The script is a temporary and is gone before the first draw, so its steps must hold on to
    // all they need themselves.
    run(Lesson(match, notes).GetAction());
    for (int time = 0; time < 3; ++time) run(fire("Draw", match->Playmat));
    EXPECT_THAT(*notes, ElementsAre("draw", "reload", "draw", "reload", "draw", "reload"));
    EXPECT_EQ(std::ranges::count(Sent(), "all: TutorialEvent"), 1);
    // The first draw records 1000 and 1001; the second and third record just 1000, as the step
    // that runs once is gone and the reloading step is never recorded.
    EXPECT_THAT(*match->Playmat->GetAttributeValue(Core::TutorialEventTriggers, nullptr),
                ElementsAre(1000, 1001, 1000, 1000));

    notes->clear();
    const auto reloaded = kvr::testing::TestMatch::Create(7);
    // Marks step 1000 as done before the script is set up, as a loaded match would have it. The
    // draw step is then skipped, while the reloading step is set up regardless.
    reloaded->Playmat->SetAttribute(Core::TutorialEventTriggers, std::make_shared<std::vector<int>>(std::vector{1000}));
    reloaded->Run(Match::MAIN_THREAD, Lesson(reloaded, notes).GetAction());
    reloaded->Run(Match::MAIN_THREAD,
                  ActionDecorators::Fire(std::make_shared<Event>("Draw"), reloaded)->WithContext(reloaded->Playmat));
    EXPECT_THAT(*notes, ElementsAre("reload"));
    // Only the reloading step still listens: step 1000 was never set up, and step 1001 left after
    // its single run.
    EXPECT_EQ(reloaded->GetEventReactor().Count(), 1);

    // The base class, with no steps supplied by a subclass, must also run without throwing.
    run(TutorialScript(match).GetAction());
}

TEST_F(PresentationTest, AGeneralEventNamesItsEventsAndPlayerInASequence) {
    run(std::make_shared<GeneralAchievementEvent>(match, match->players[0]->AccountID, "won"));
    EXPECT_THAT(Sent(), ElementsAre("all: StartSequence", "all: StopSequence"));
    const auto start = LastSent<net::StartSequence>();
    EXPECT_EQ(start->Name, "GeneralEvent");
    // The event's names travel as a list in the attributes of the start message, even when there
    // is just one.
    EXPECT_THAT(*start->Attributes->GetAttribute(RV::GeneralEvents)->Value(), ElementsAre("won"));
    EXPECT_EQ(start->Attributes->GetAttribute(RV::CurrentTurnPlayer)->Value(), match->players[0]->AccountID);
}

TEST_F(PresentationTest, TriggersFireInSubscriptionOrderAndTravelWithThePlaymat) {
    TriggerPublisher publisher(match);
    const auto first = Entity::Make<PointTrigger>(match, "Trigger one", nullptr);
    const auto second = Entity::Make<PointTrigger>(match, "Trigger two", nullptr);
    // Being in the playmat's tree puts both definitions into the save made below, where the copy
    // has to find them by their IDs.
    first->MoveTo(match->Playmat);
    second->MoveTo(match->Playmat);
    data::Trigger bound;
    first->InitializeTrigger(bound);
    // The same variable is filled for each definition in turn, so this trigger is made before the
    // variable is filled again.
    const auto one = MakeTrigger(first->EntityID, 3, *OnTriggerOf(bound));
    second->InitializeTrigger(bound);
    const auto two = MakeTrigger(second->EntityID, 3, *OnTriggerOf(bound));
    publisher.AddSubscriber(one);
    // Subscribing the same trigger twice counts once. Removing one of phase 5, which nobody
    // subscribed, changes nothing either, so the list holds two.
    publisher.AddSubscriber(one);
    publisher.AddSubscriber(two);
    publisher.RemoveSubscriber(MakeTrigger(first->EntityID, 5, nullptr));
    EXPECT_EQ(match->Playmat->GetAttributeValue(RV::Triggers, nullptr)->size(), 2);

    const auto player = match->players[0];
    const auto publish = [&](int phase) {
        const auto context = std::make_shared<Context>(player);
        run(ActionDecorators::AsAction(publisher.OnTrigger(phase, context), match)->WithContext(context));
    };
    publish(3);
    // No subscriber has phase 4, so each definition has still fired once and the player has 2
    // points, one from each.
    publish(4);
    EXPECT_THAT(first->fired, ElementsAre("Ash"));
    EXPECT_THAT(second->fired, ElementsAre("Ash"));
    EXPECT_EQ(first->trigger, 3);
    EXPECT_EQ(player->GetAttributeValue(RV::Points, 0), 2);

    // Through the text of a save, which keeps no function that a trigger was bound to.
    const auto state = net::JSON::Deserialize<net::SerializedEntity>(net::JSON::ToJSON(*match->Playmat->Serialize()));
    ASSERT_TRUE(state);
    const auto copy = kvr::testing::TestMatch::Create(7);
    // Entities and players are emptied first, so that what the copy holds afterwards comes from
    // the saved tree and index 0 is the saved player.
    copy->Entities.clear();
    copy->players.clear();
    copy->CreateEntity(state, copy, nullptr);
    TriggerPublisher restored(copy);
    // Init() reads the triggers from the playmat and binds each to its definition again through
    // the source's ID. Without it they would have no function to call.
    restored.Init();
    const auto copiedPlayer = copy->players.at(0);
    const auto context = std::make_shared<Context>(copiedPlayer);
    copy->Run(Match::MAIN_THREAD,
              ActionDecorators::AsAction(restored.OnTrigger(3, context), copy)->WithContext(context));
    // The 2 points carried by the save plus one from each of the two triggers bound again.
    EXPECT_EQ(copiedPlayer->GetAttributeValue(RV::Points, 0), 4);
    EXPECT_EQ(copy->Entities.at(first->EntityID)->GetAttributeValue(Core::EntityIDAttribute, std::nullopt),
              first->EntityID);

    publisher.RemoveSubscriber(two);
    EXPECT_EQ(match->Playmat->GetAttributeValue(RV::Triggers, nullptr)->size(), 1);
    publish(3);
    EXPECT_THAT(first->fired, ElementsAre("Ash", "Ash"));
    EXPECT_THAT(second->fired, ElementsAre("Ash"));
}

/// Notes its effect, then what follows it.
class NotingTrigger : public PointTrigger {
public:
    NotingTrigger(const MatchPtr& match, std::shared_ptr<std::vector<std::string>> notes)
        : PointTrigger(match, "Trigger", nullptr), notes(std::move(notes)) {}
    std::vector<ActionPtr> GetEffects(const MatchPtr& match, const ContextPtr&) override {
        return {std::make_shared<kvr::testing::Note>(notes, "effect", match)};
    }
    // These actions follow those of GetEffects, whatever order the two methods are declared in.
    std::vector<ActionPtr> AbilityTriggered(const core::EntityID&) override {
        return {std::make_shared<kvr::testing::Note>(notes, "triggered", Match())};
    }

private:
    std::shared_ptr<std::vector<std::string>> notes;
};

TEST_F(PresentationTest, AFiredDefinitionKeepsItsPhaseAndRunsItsEffectsFirst) {
    const auto definition = Entity::Make<NotingTrigger>(match, notes);
    const auto context = std::make_shared<Context>(match->players[0]);
    // Calls the definition directly, without a publisher, so the phase it keeps comes from this
    // argument.
    run(ActionDecorators::AsAction(definition->Trigger(3, match, context), match)->WithContext(context));
    EXPECT_EQ(definition->trigger, 3);
    EXPECT_THAT(*notes, ElementsAre("effect", "triggered"));
}

TEST_F(PresentationTest, RemovingATriggerThatWasNeverAddedStillRewritesThePlaymatsList) {
    TriggerPublisher publisher(match);
    const auto source = Entity::Make<PointTrigger>(match, "Trigger", nullptr);
    publisher.AddSubscriber(MakeTrigger(source->EntityID, 2, nullptr));
    // Makes the playmat's list differ from the publisher's own, which still holds one subscriber.
    match->Playmat->SetAttribute(RV::Triggers, std::make_shared<std::vector<TriggerPtr>>());
    // A separately made trigger does not match the subscribed one, even with the same source and
    // phase. Nothing is removed, yet the publisher writes its list of one over the empty one.
    publisher.RemoveSubscriber(MakeTrigger(source->EntityID, 2, nullptr));
    EXPECT_EQ(match->Playmat->GetAttributeValue(RV::Triggers, nullptr)->size(), 1);
}

TEST_F(PresentationTest, ATriggerWhoseSourceIsMissingOrNoDefinitionIsRefused) {
    // The first ID belongs to no entity in the match; the second belongs to an entity that is not
    // a trigger definition. Init() must refuse both.
    for (const core::EntityID& source : {core::EntityID::New(), match->discard->EntityID}) {
        match->Playmat->SetAttribute(
            RV::Triggers, std::make_shared<std::vector<TriggerPtr>>(std::vector{MakeTrigger(source, 1, nullptr)}));
        EXPECT_THROW(TriggerPublisher(match).Init(), engine::Exception);
    }
    const auto lone = Entity::Make<PointTrigger>(match, "Trigger", nullptr);
    TriggerPublisher publisher(match);
    // Subscribed without a function and without Init(), so publishing its phase logs a message
    // once and does not throw.
    publisher.AddSubscriber(MakeTrigger(lone->EntityID, 1, nullptr));
    run(ActionDecorators::AsAction(publisher.OnTrigger(1, std::make_shared<Context>(match->Playmat)), match));
    EXPECT_EQ(testing::Logged::Take("did not bind again"), 1);

    // A subscriber of the phase that is being published may not join or leave it.
    const auto late = MakeTrigger(lone->EntityID, 2, nullptr);
    // The subscriber's function returns a step that adds another trigger of phase 2 while phase 2
    // is being published. The exception therefore comes when the step runs, not when the trigger
    // subscribes.
    publisher.AddSubscriber(MakeTrigger(lone->EntityID, 2, [&](int, const MatchPtr& owner, const ContextPtr&) {
        return engine::SequencePtr(
            std::make_shared<AnonymousAction>([&](const ContextPtr&) { publisher.AddSubscriber(late); }, owner));
    }));
    EXPECT_THROW(
        run(ActionDecorators::AsAction(publisher.OnTrigger(2, std::make_shared<Context>(match->Playmat)), match)),
        engine::InvalidOperationException);
    // The paused steps refer to this publisher, so they go before it does.
    match->GetThread(Match::MAIN_THREAD).Clear();
}

TEST_F(PresentationTest, CandidatesKeepTheirBestRankAndColourIt) {
    auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
    auto step = std::make_shared<net::EntityListTargetInformation>();
    for (int index = 0; index < 5; ++index) step->ValidTargets.push_back(core::EntityID::New());
    step->NumberToSelect = 2;
    offer->TargetMap.insert_or_assign(core::EntityID::New(), net::TargetInformations{step});
    // The context shares the offer, so the later changes to its targets and counts are seen by
    // candidates that already exist.
    const auto context = std::make_shared<AIChoiceContext>(match, offer);
    const core::EntityID a = core::EntityID::New(), b = core::EntityID::New();
    AIChoiceSelectionWithTargets candidate(nullptr, context, 50);
    // Starting from 50, a rank of 60 wins and brings its target; the 50 that follows is lower and
    // is ignored.
    candidate.UpdateChoice(60, a);
    candidate.UpdateChoice(50, b);
    EXPECT_EQ(candidate.rank, 60);
    EXPECT_EQ(candidate.FirstResponse(), a);
    candidate.UpdateChoice(60, b);
    EXPECT_EQ(candidate.FirstResponse(), a) << "a rank that is only as good keeps the earlier target";
    AIChoiceSelectionWithTargets fresh(nullptr, context, 50);
    // 40 does not beat the starting 50, so the rank stays, but the target is taken because the
    // candidate had none yet.
    fresh.UpdateChoice(40, a);
    EXPECT_EQ(fresh.rank, 50);
    EXPECT_EQ(fresh.FirstResponse(), a);
    // Replaces the response with random draws from the offer, as many as NumberToSelect asks for
    // and without repeats.
    fresh.DefaultTarget();
    const auto drawn = std::dynamic_pointer_cast<net::EntityListTargetResponse>(fresh.response->front())->EntityList;
    EXPECT_EQ(drawn.size(), 2);
    EXPECT_NE(drawn[0], drawn[1]);
    // Asked for all five, the draws take each target once, whatever the generator gives.
    step->NumberToSelect = 5;
    // The draws come in random order, so both sides are sorted before they are compared. It works
    // on a copy and leaves the offer untouched.
    auto sorted = [](std::vector<core::EntityID> ids) {
        std::ranges::sort(ids);
        return ids;
    };
    for (int round = 0; round < 8; ++round) {
        fresh.DefaultTarget();
        EXPECT_EQ(sorted(std::dynamic_pointer_cast<net::EntityListTargetResponse>(fresh.response->front())->EntityList),
                  sorted(step->ValidTargets));
    }

    // An ability's candidate reads the entry of the offer that names the ability, not the first.
    const auto strike = Entity::Make<testing::StrikeAbility>(match, match->players[0], EntityList{});
    auto own = std::make_shared<net::EntityListTargetInformation>();
    own->ValidTargets = {b};
    offer->TargetMap.insert_or_assign(strike->EntityID, net::TargetInformations{own});
    EXPECT_EQ(AIChoiceSelectionWithTargets(strike, context, 0).FirstTarget(), b);
    // Without an ability there is no entry to look up, so the one put in first is used.
    EXPECT_EQ(AIChoiceSelectionWithTargets(nullptr, context, 0).FirstTarget(), step->ValidTargets.front());
    // The first entry with targets to give is the one a target and subtarget are drawn from.
    auto empty = std::make_shared<net::SelectionWithTargetsRequired>();
    // This entry comes first but has no targets, so drawing has to pass over it to the next.
    empty->TargetMap.insert_or_assign(a, net::TargetInformations{std::make_shared<net::EntityListTargetInformation>()});
    empty->TargetMap.insert_or_assign(b, net::TargetInformations{own});
    AIChoiceSelectionWithTargetsAndSubtargets pair(nullptr, std::make_shared<AIChoiceContext>(match, empty), 0);
    pair.DefaultTarget();
    EXPECT_EQ(pair.targetID, b);
    EXPECT_EQ(pair.subtargetID, b);

    // The colour follows the candidate's rank, not the number printed: 79 is orange, 80 to 89
    // green, and 90 already gray.
    candidate.SetRank(79);
    EXPECT_EQ(candidate.colorNumber(3), "<color=orange>3</color>");
    candidate.SetRank(80);
    EXPECT_EQ(candidate.colorNumber(3), "<color=green>3</color>");
    candidate.SetRank(85);
    EXPECT_EQ(candidate.colorNumber(3), "<color=green>3</color>");
    candidate.SetRank(89);
    EXPECT_EQ(candidate.colorNumber(3), "<color=green>3</color>");
    candidate.SetRank(90);
    EXPECT_EQ(candidate.colorNumber(3), "<color=gray>3</color>");
    // The plain base choice has no response to send, so sending throws.
    EXPECT_THROW(AIChoice(context, 0).SendResponse(), engine::InvalidOperationException);
    // This context holds an offer with targets instead of a custom choice, so the constructor
    // itself fails on the cast.
    EXPECT_THROW(AIChoiceCustom(nullptr, context, 0), engine::InvalidCastException);

    auto buttons = std::make_shared<net::CustomChoiceRequired>();
    AIChoiceCustom custom(nullptr, std::make_shared<AIChoiceContext>(match, buttons), 10);
    custom.SetSelection(1);
    // A rank of 10 only equals the starting 10, and a selection is already set, so 1 stays and 3
    // is dropped.
    custom.UpdateChoice(10, 3);
    EXPECT_EQ(custom.response, 1);
    // Asking for an unknown intent gives 0 and also stores it, as the next line shows; reading
    // therefore changes the map.
    EXPECT_EQ(context->IntentFor("attack"), 0);
    EXPECT_TRUE(context->intents.contains("attack"));
    context->IncrementFitnessFor("attack", 4);
    EXPECT_EQ(context->IntentFor("attack"), 4);
}

}  // namespace
}  // namespace kvr::rules
