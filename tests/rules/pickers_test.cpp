/*
 * Checks how pickers find the targets of an action, how an offer is put to a player and how the
 * answer leads back to the action. A test wraps an effect with PickingFor and runs it; the picker
 * then either aims the effect at once or sends an offer, which an answer with the same counter
 * resumes. Effects write into the shared notes, so the list shows what ran and in which order.
 * Tests that go through several cases clear the notes or the match thread between them. Later
 * tests cover ability runs, custom choices, sequences, simultaneous actions and selection filters.
 */
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "rules/actions/control_actions.h"
#include "rules/context/selection_filters.h"
#include "rules/context/target_pickers.h"
#include "rules/sequences/sequence_action.h"
#include "support/core/thrown.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::Fails;
using kvr::testing::Note;
using kvr::testing::RulesTest;
using kvr::testing::StrikeAbility;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace RV = data::RVAttributes;

// Acts for the first player throughout: run makes that player the source of the context, and
// answer writes under that player's account.
class PickerTest : public RulesTest {
public:
    /// Notes the name of each entity that it is aimed at.
    ActionPtr noteTarget() {
        return std::make_shared<AnonymousAction>(
            [this](const ContextPtr& context) { notes->push_back(context->Target()->EntityName()); }, match);
    }
    void run(const ActionPtr& action) { match->Run(Match::MAIN_THREAD, action->WithContext(match->players[0])); }
    EntityPtr deck(int seat = 0) { return match->Pile(seat, "DeckPile"); }
    // Keeps the order of the list, so a comparison with an offer's targets checks their order too.
    std::vector<core::EntityID> idsOf(const EntityList& entities) {
        std::vector<core::EntityID> ids;
        for (const EntityPtr& entity : entities) ids.push_back(entity->EntityID);
        return ids;
    }
    // The counter ties the answer to its offer. A missing selection is passed on as it is, which
    // lets a test send an answer that chooses nothing.
    void answer(int counter, std::optional<net::EntityIDTargetResponses> selection) {
        match->Write(
            net::Payload(std::make_shared<net::SelectionWithTargets>(match->GameID, std::move(selection), counter)),
            match->players[0]->AccountID);
    }
};

// The deck holds Ember, Tide and Gale in that order, and the filter refuses Ember, so the first
// child is always the one passed over.
TEST_F(PickerTest, TakingFromAPileKeepsTheChildrenThatPass) {
    const ContextPredicate notEmber = [](const ContextPtr& context) {
        return context->Target()->EntityName() != "card.Ember";
    };
    struct Row {
        int number;
        std::vector<std::string> expected;
    };
    // The number counts children that pass, not children looked at: 1 gives Tide although Ember
    // comes first. A number of -1 takes all that pass, and 0 takes none, which leaves the action
    // unsuccessful.
    for (const Row& row : {Row{-1, {"card.Tide", "card.Gale"}}, Row{1, {"card.Tide"}}, Row{0, {}}}) {
        notes->clear();
        auto picker = std::make_shared<TakeFrom>(row.number, deck(), match);
        picker->With(notEmber);
        const ActionPtr action = picker->PickingFor(noteTarget());
        run(action);
        EXPECT_EQ(*notes, row.expected) << row.number;
        EXPECT_EQ(action->Succeeded, !row.expected.empty());
    }
    notes->clear();
    auto all = std::make_shared<AllFrom>(deck(), match);
    // Of the three cards only Gale has 3 points, so AllFrom applies its filter as well.
    all->With(std::make_shared<HasAttribute<std::optional<int>>>(RV::Points, 3));
    run(all->PickingFor(noteTarget()));
    EXPECT_THAT(*notes, ElementsAre("card.Gale"));
}

TEST_F(PickerTest, ASelectionTakesAllWithoutAnOfferOnlyWhenTheAnswerCouldBeNothingElse) {
    struct Row {
        int valid;
        int max;
        int min;
        bool forced;
        bool offered;
        bool succeeded;
    };
    // Two valid targets with a maximum of 2 leave no choice, and neither do two with a minimum of
    // 2, even though the maximum there is 1. Three valid with a maximum of 2 need an offer. One
    // valid target that is not forced needs one too, since the player may decline. With no valid
    // target nothing is offered and the action fails.
    for (const Row& row :
         {Row{2, 2, -1, true, false, true}, Row{3, 2, -1, true, true, false}, Row{2, 1, 2, true, false, true},
          Row{0, 1, 0, true, false, false}, Row{1, 1, -1, false, true, false}}) {
        EntityList entities(deck()->Children().begin(), deck()->Children().begin() + row.valid);
        auto picker = std::make_shared<SelectedFrom>(entities, match, row.forced, row.max, row.min, false, nullptr);
        picker->WithAutoSelect();
        const ActionPtr action = picker->PickingFor(noteTarget());
        notes->clear();
        run(action);
        // Sent reports what was sent since it was last asked: the third row expects nothing
        // although the second row has just sent an offer.
        EXPECT_EQ(!Sent().empty(), row.offered) << row.valid << " " << row.max << " " << row.min;
        // An offered choice is still open, and so neither failed nor succeeded yet.
        if (!row.offered) {
            EXPECT_EQ(action->Succeeded, row.succeeded);
            EXPECT_EQ(notes->size(), static_cast<std::size_t>(row.valid));
        }
        // Drops an offer that is still open, so that the next row starts on a match thread with
        // nothing waiting.
        match->GetThread(Match::MAIN_THREAD).Clear();
    }
}

// Follows one offer from the picker's settings through each field the client receives to the
// answer that aims the effect.
TEST_F(PickerTest, APilesOfferAsksForOneForcedTargetAndTakesTheAnswer) {
    const auto picker = std::make_shared<SelectedFrom>(deck(), match);
    picker->WithPrompt("pick.one");
    picker->Has(RV::Level, 4);
    run(picker->PickingFor(noteTarget()));
    const auto offer = LastSent<net::SelectionWithTargetsRequired>();
    ASSERT_TRUE(offer);
    EXPECT_THAT(Sent(), ElementsAre("0: SelectionWithTargetsRequired"));
    EXPECT_TRUE(offer->IgnoreFirst);
    // Being forced is a property of the step, checked below, and not of the offer as a whole.
    EXPECT_FALSE(offer->Forced);
    EXPECT_EQ(offer->SourceID, match->players[0]->EntityID);
    // Has passes the attribute along with the offer and does not narrow the targets: the step
    // below still lists every child of the deck, including the first, which holds no such
    // attribute.
    EXPECT_EQ(offer->Attributes->TryGetValue(RV::Level), 4);
    const auto& [key, steps] = *offer->TargetMap.begin();
    EXPECT_EQ(key, match->players[0]->EntityID);
    const auto step = std::dynamic_pointer_cast<net::EntityListTargetInformation>(steps.at(0));
    EXPECT_EQ(step->ValidTargets, idsOf(deck()->Children()));
    EXPECT_EQ(step->NumberToSelect, 1);
    EXPECT_EQ(step->MinimumToSelect, -1);
    EXPECT_TRUE(step->Forced);
    EXPECT_EQ(step->OverrideKind, "EntityListTargetInformation");
    EXPECT_EQ(step->TargetPrompt->ID(), "pick.one");

    // The answer repeats the key of the offer's target map and gives one response for the offer's
    // one step.
    answer(offer->Counter,
           net::EntityIDTargetResponses{
               key, {std::make_shared<net::EntityListTargetResponse>(std::vector{deck()->ChildAt(2)->EntityID})}});
    EXPECT_THAT(*notes, ElementsAre("card.Gale"));
}

/// A rule whose picker is built by the sequence itself.
engine::Routine pickFrom(EntityPtr pile, MatchPtr match, ActionPtr effect) {
    // The picker is made when the routine runs, so each run gets its own. The parameters are taken
    // by value because a coroutine can outlive the call that created it.
    ActionPtr picking = std::make_shared<SelectedFrom>(pile, match)->PickingFor(effect);
    co_yield picking;
}

// A picker remembers its counter, so a reaction that fires repeatedly has to build a new one each
// time. Otherwise an answer to an earlier offer could be taken for the current one.
TEST_F(PickerTest, AReactionThatBuildsItsPickerMakesANewOfferOnEveryFire) {
    const EventPtr evt = std::make_shared<Event>("Draw");
    const EntityPtr pile = deck();
    // AsAction receives a function that makes the routine, not a finished routine: a coroutine
    // runs through only once, while the reaction has to start afresh on each fire.
    const ActionPtr reaction = ActionDecorators::AsAction(
        [this, pile] { return engine::SequencePtr(pickFrom(pile, match, noteTarget())); }, match);
    run(ActionDecorators::When(reaction, evt));
    const auto fire = [&] {
        run(ActionDecorators::Fire(evt, match));
        return LastSent<net::SelectionWithTargetsRequired>();
    };
    const auto first = fire();
    ASSERT_TRUE(first);
    // Refers into the first offer's map, which stays alive because first is held to the end of the
    // test. The same key serves the second offer's answers.
    const auto& key = first->TargetMap.begin()->first;
    const auto pick = [&](int counter, int index) {
        answer(
            counter,
            net::EntityIDTargetResponses{
                key, {std::make_shared<net::EntityListTargetResponse>(std::vector{pile->ChildAt(index)->EntityID})}});
    };
    pick(first->Counter, 2);
    const auto second = fire();
    ASSERT_TRUE(second);
    EXPECT_NE(second->Counter, first->Counter);
    // A late second answer to the first offer is not taken for the second.
    pick(first->Counter, 0);
    // The late answer is reported once in the log and leaves the second offer open, which the pick
    // after it then completes.
    EXPECT_EQ(testing::Logged::Take("could not find a matching response"), 1);
    EXPECT_THAT(*notes, ElementsAre("card.Gale"));
    pick(second->Counter, 1);
    EXPECT_THAT(*notes, ElementsAre("card.Gale", pile->ChildAt(1)->EntityName()));
}

// Two ids are told apart here: the key under which the targets are listed, and the source that the
// offer names.
TEST_F(PickerTest, AnOfferIsKeyedByItsTargetEntityOrTheSourcesOwnerAndNamesItsSource) {
    const EntityPtr card = deck()->ChildAt(0), other = deck()->ChildAt(1);
    const core::EntityID named = core::EntityID::New();
    const auto keyed = [&](const std::shared_ptr<SelectedFrom>& picker) {
        // The context is a card rather than a player, so that the source and the player who holds
        // it have different ids.
        match->Run(Match::MAIN_THREAD, picker->PickingFor(noteTarget())->WithContext(card));
        const auto offer = LastSent<net::SelectionWithTargetsRequired>();
        // The offer is left unanswered; clearing the thread keeps it from standing in the way of
        // the next case.
        match->GetThread(Match::MAIN_THREAD).Clear();
        return std::pair(offer->TargetMap.begin()->first, offer->SourceID);
    };
    EXPECT_EQ(keyed(std::make_shared<SelectedFrom>(deck(), match)),
              std::pair(match->players[0]->EntityID, std::optional(card->EntityID)))
        << "a card asks for the player who holds it, and is the source";
    // Passing an entity as the last argument makes it the key in place of the card's holder, and
    // WithSource replaces the card as the source. The id given there belongs to no entity, so it
    // is passed on without being looked up.
    const auto aimed = std::make_shared<SelectedFrom>(deck()->Children(), match, true, 1, -1, false, other);
    aimed->WithSource(named);
    EXPECT_EQ(keyed(aimed), std::pair(other->EntityID, std::optional(named)));
}

TEST_F(PickerTest, AnAnswerOfAnotherShapeGivesNoTarget) {
    const core::EntityID card = deck()->ChildAt(0)->EntityID;
    // In turn: no selection at all, a selection without responses, a response of the wrong kind,
    // and an id the match does not know.
    const std::vector<std::optional<net::EntityIDTargetResponses>> answers = {
        std::nullopt,
        net::EntityIDTargetResponses{card, {}},
        net::EntityIDTargetResponses{card, {std::make_shared<net::IntTargetResponse>(1)}},
        net::EntityIDTargetResponses{
            card, {std::make_shared<net::EntityListTargetResponse>(std::vector{core::EntityID::New()})}},
        // One name that the match lacks spoils the whole answer, not just its own entry.
        net::EntityIDTargetResponses{
            card, {std::make_shared<net::EntityListTargetResponse>(std::vector{card, core::EntityID::New()})}},
    };
    for (const auto& given : answers) {
        const auto picker = std::make_shared<SelectedFrom>(deck(), match);
        const ActionPtr action = picker->PickingFor(noteTarget());
        run(action);
        // The counter can be read only after the run, which is when the picker has sent its offer
        // and so holds one.
        answer(*picker->GetSelectionCounter(), given);
        EXPECT_FALSE(action->Succeeded);
    }
    // The notes are not cleared between answers, so this covers all five cases at once.
    EXPECT_THAT(*notes, IsEmpty());
}

TEST_F(PickerTest, APresetCounterIsUsedAndNoneDrawn) {
    const auto picker = std::make_shared<SelectedCustomChoice>(match, std::vector{core::LocalizableText::Empty()});
    picker->WithSelectionCounter(77);
    run(picker->PickingFor(Noted("chosen")));
    EXPECT_EQ(LastSent<net::CustomChoiceRequired>()->Counter, 77);
    // The match still hands out 1, its first counter, so the preset 77 was used without drawing
    // and discarding one.
    EXPECT_EQ(match->GetNextSelectionCounter(), 1);
}

TEST_F(PickerTest, AButtonIsReadFromAChoiceOrFromAPlainMapWithAnIntegerSelection) {
    using engine::Value;
    const auto map = [](Value selection) {
        return net::Payload(
            Value(Value::Map{{"name", "GameCustomChoice"}, {"value", Value(Value::Map{{"selection", selection}})}}));
    };
    EXPECT_EQ(ChosenButton(map(2)), 2);
    // Text is not converted, so "2" counts as no selection even though it looks like a number.
    EXPECT_EQ(ChosenButton(map("2")), std::nullopt);
    // The button is the middle argument, 1; the 5 is the counter, which must not be mistaken for
    // it.
    EXPECT_EQ(ChosenButton(net::Payload(std::make_shared<net::GameCustomChoice>(std::nullopt, 1, 5))), 1);
    // A payload that is neither a choice nor a map yields no button instead of an error.
    EXPECT_EQ(ChosenButton(net::Payload(Value(3))), std::nullopt);
}

TEST_F(PickerTest, TargetingRunsOncePerTargetAndUndoesInReverseKeepingTheOrder) {
    const EntityPtr a = deck()->ChildAt(0), b = deck()->ChildAt(1);
    // The first card is listed twice and is meant to be hit twice: targets are not reduced to
    // distinct ones.
    const auto picker = std::make_shared<StaticTargetPicker<EntityPtr>>(match, EntityList{a, b, a});
    run(ActionDecorators::Targeting(noteTarget(), picker));
    EXPECT_THAT(*notes, ElementsAre("card.Ember", "card.Tide", "card.Ember"));
    notes->clear();
    const auto undoing = std::make_shared<Note>(notes, "x", match);
    const auto static_picker = std::make_shared<StaticTargetPicker<EntityPtr>>(match, EntityList{a, b});
    const ActionPtr targeted = ActionDecorators::Targeting(undoing, static_picker);
    run(targeted);
    // Undo returns another action, which has to be run before anything is taken back. It gives one
    // undo for each of the two targets.
    run(targeted->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(*notes, ElementsAre("x", "x", "undo x", "undo x"));
    // Undoing goes through the targets backwards, but the picker's own list must still read a, b.
    // Reversing it in place would leave b, a, and a later run would use the wrong order.
    EXPECT_EQ(static_picker->Targets(), (EntityList{a, b}));
}

// Shows both halves of the work: SelectedAbility offers abilities keyed by their ids, and
// RunAbility finds the ability from the key of the answer and hands it the rest.
TEST_F(PickerTest, ARunAbilityRunsThePickedAbilityWithItsAnswersAndRefusesOtherEntities) {
    const EntityPtr aim = deck(1)->ChildAt(0);
    const auto strike = Entity::Make<StrikeAbility>(match, match->players[0], EntityList{aim});
    strike->MoveTo(match->players[0]);
    const auto picker = std::make_shared<SelectedAbility>(std::vector<std::shared_ptr<AbilityDefinition>>{strike},
                                                          match, true, std::nullopt);
    // The true asks for the cost to be paid, which the strike's paid count of 1 confirms; the next
    // test passes false and finds 0.
    run(picker->PickingFor(std::make_shared<RunAbility>(match, true)));
    const auto offer = LastSent<net::SelectionWithTargetsRequired>();
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->TargetMap.contains(strike->EntityID));
    // The key names the chosen ability, and the response under it names that ability's own target,
    // a card in the other player's deck.
    answer(offer->Counter,
           net::EntityIDTargetResponses{strike->EntityID,
                                        {std::make_shared<net::EntityListTargetResponse>(std::vector{aim->EntityID})}});
    // One strike leaves 2 points here and two strikes leave 3 in the next test, so each adds one.
    EXPECT_EQ(aim->GetAttributeValue(RV::Points, 0), 2);
    EXPECT_EQ(strike->paid, 1);
    EXPECT_TRUE(LastSent<net::SelectionFinished>());

    // The first id belongs to a card that is no ability, the second to nothing in the match. A new
    // RunAbility is made for each, so there is no earlier ability to fall back on.
    for (const core::EntityID named : {aim->EntityID, core::EntityID::New()}) {
        const auto running = std::make_shared<RunAbility>(match, false);
        match->Run(Match::MAIN_THREAD, running->WithContext(std::make_shared<Context>(
                                           match->players[0], TargetOf(net::EntityIDTargetResponses{named, {}}))));
        EXPECT_FALSE(running->Succeeded);
    }
    const auto twice = std::make_shared<SelectedAbility>(
        std::vector<std::shared_ptr<AbilityDefinition>>{strike, strike}, match, true, std::nullopt);
    // The offer lists abilities by id, so the same ability given twice is refused rather than
    // silently merged into one entry.
    EXPECT_THROW(run(twice->PickingFor(Noted("never"))), engine::ArgumentException);
}

TEST_F(PickerTest, ARunAbilityWithoutCostKeepsItsAbilityForAnUnknownIdAndRunsTheEffectInItsOwnContext) {
    const EntityPtr aim = deck(1)->ChildAt(0);
    const auto strike = Entity::Make<StrikeAbility>(match, match->players[0], EntityList{aim});
    strike->MoveTo(match->players[0]);
    const auto running = std::make_shared<RunAbility>(match, false);
    // The order matters: the first pass sets the action's ability, and the second names an unknown
    // id and must fall back on the one it already has. The same RunAbility is therefore used for
    // both.
    for (const core::EntityID named : {strike->EntityID, core::EntityID::New()}) {
        const net::EntityIDTargetResponses chosen{
            named, {std::make_shared<net::EntityListTargetResponse>(std::vector{aim->EntityID})}};
        // The answers are placed in the context by hand, so no offer is made and no counter is
        // involved.
        match->Run(Match::MAIN_THREAD,
                   running->WithContext(std::make_shared<Context>(match->players[0], TargetOf(chosen))));
        EXPECT_TRUE(running->Succeeded);
        EXPECT_EQ(running->SelectedAbility, strike);
        // Stops the test if the effect did not run, because reading the last element of an empty
        // list is undefined.
        ASSERT_FALSE(strike->effectRanInAnswerContext.empty());
        EXPECT_TRUE(strike->effectRanInAnswerContext.back())
            << "the effect's own context is the action's, not the one aimed at the answers";
    }
    EXPECT_EQ(aim->GetAttributeValue(RV::Points, 0), 3) << "struck by both runs";
    EXPECT_EQ(strike->paid, 0);
}

TEST_F(PickerTest, ACustomChoiceRunsTheChosenResponseOrNothing) {
    struct Row {
        engine::Value target;
        std::vector<std::string> expected;
        bool succeeded;
    };
    // The target is an index counted from 0, so 1 picks "b". Both -1 and 2, one past the end, run
    // nothing and leave the action unsuccessful.
    for (const Row& row : {Row{1, {"b"}, true}, Row{-1, {}, false}, Row{2, {}, false}}) {
        notes->clear();
        const auto choice = std::make_shared<CustomChoiceActions>(match, ActionList{Noted("a"), Noted("b")});
        match->Run(Match::MAIN_THREAD, choice->WithContext(std::make_shared<Context>(match->players[0], row.target)));
        EXPECT_EQ(*notes, row.expected);
        EXPECT_EQ(choice->Succeeded, row.succeeded);
        // The message goes to the first seat alone, and it goes out for the indexes outside the
        // list too, so the player's choice is closed in every case.
        EXPECT_THAT(Sent(), ElementsAre("0: SelectionFinished"));
    }
    // Without a source nobody is told, rather than every player.
    notes->clear();
    const auto unsourced = std::make_shared<CustomChoiceActions>(match, ActionList{Noted("a")});
    EXPECT_THAT([&] { match->Run(Match::MAIN_THREAD, unsourced->WithContext(std::make_shared<Context>(nullptr, 0))); },
                Fails<engine::ArgumentException>("SelectionFinished needs a context with a source"));
    // The failed run may leave work on the thread, so it is emptied before the checks that nothing
    // was sent or noted.
    match->GetThread(Match::MAIN_THREAD).Clear();
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_THAT(*notes, IsEmpty());
}

TEST_F(PickerTest, ASequenceBracketsItsActionsWithOneID) {
    run(std::make_shared<SequenceAction>("Turn", match, ActionList{Noted("inside")}));
    // A sequence without actions still sends its start and its stop.
    run(std::make_shared<SequenceAction>("Empty", match));
    EXPECT_THAT(Sent(),
                ElementsAre("all: StartSequence", "all: StopSequence", "all: StartSequence", "all: StopSequence"));
    // LastSent finds the newest message of each type, so both of these belong to the empty
    // sequence and not to the turn before it.
    const auto start = LastSent<net::StartSequence>();
    const auto stop = LastSent<net::StopSequence>();
    EXPECT_EQ(start->SequenceID, stop->SequenceID);
    EXPECT_EQ(stop->Name, "Empty");
    EXPECT_THAT(*notes, ElementsAre("inside"));
}

TEST_F(PickerTest, ASequenceCopiesAnAttributeOnlyFromAnEntityThatHoldsIt) {
    const EntityPtr card = deck()->ChildAt(0);
    card->SetAttribute(RV::Points, 4);
    SequenceHelper helper("Scored", match);
    // Copying comes before Start, because the start message carries the attributes collected so
    // far.
    helper.Copy(RV::Points, *card);
    run(helper.Start());
    EXPECT_EQ(LastSent<net::StartSequence>()->Attributes->GetAttribute(RV::Points)->Value(), 4);
    // Confirms that the discard pile lacks the attribute; without that the exception expected next
    // would prove nothing.
    ASSERT_FALSE(match->discard->Holds(RV::Points));
    EXPECT_THROW(helper.Copy(RV::Points, *match->discard), engine::KeyNotFoundException);
}

/// Yields an empty step a number of times, then one note.
engine::Routine waiting(int pauses, std::shared_ptr<std::vector<std::string>> notes, std::string text,
                        std::shared_ptr<kvr::testing::TestMatch> match) {
    // Each pause gives control back without acting, which the simultaneous action tells apart from
    // a yielded note.
    for (int pause = 0; pause < pauses; ++pause) co_yield engine::NextFrame;
    co_yield std::make_shared<Note>(notes, text, match);
}

// Acts in two successive steps without a pause, so a test can see what another member does in
// between.
engine::Routine twice(std::shared_ptr<std::vector<std::string>> notes, std::string text,
                      std::shared_ptr<kvr::testing::TestMatch> match) {
    co_yield std::make_shared<Note>(notes, text + "1", match);
    co_yield std::make_shared<Note>(notes, text + "2", match);
}

TEST_F(PickerTest, ASimultaneousActionStepsTheLastFirstAndWaitsWhenNoneActs) {
    run(std::make_shared<SimultaneousAction>(
        std::vector<engine::SequencePtr>{waiting(0, notes, "A", match), waiting(0, notes, "B", match)}, match));
    // Members are stepped from the last to the first, so B writes its note before A although A was
    // listed first.
    EXPECT_THAT(*notes, ElementsAre("B", "A"));
    notes->clear();
    // A pass in which a member acted is followed at once by the next pass.
    run(std::make_shared<SimultaneousAction>(
        std::vector<engine::SequencePtr>{waiting(0, notes, "A", match), twice(notes, "C", match)}, match));
    // The first pass takes C1 and then A, and the second takes C2. Both happen within the one run,
    // as the idle check that follows confirms.
    EXPECT_THAT(*notes, ElementsAre("C1", "A", "C2"));
    EXPECT_TRUE(match->GetThread(Match::MAIN_THREAD).IsIdle());
    notes->clear();
    run(std::make_shared<SimultaneousAction>(std::vector<engine::SequencePtr>{waiting(2, notes, "slow", match)},
                                             match));
    // With two pauses the note needs three passes. A pass in which no member acts ends the run, so
    // the first pass belongs to this run, the second to the next Run call, and the third, which
    // writes the note, to the one after that.
    EXPECT_THAT(*notes, IsEmpty());
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, IsEmpty());
    match->GetThread(Match::MAIN_THREAD).Run();
    EXPECT_THAT(*notes, ElementsAre("slow"));
}

/// Valid or not as it was made, and counts each time it is asked.
class AskedFilter : public SelectionFilter {
public:
    AskedFilter(bool valid, std::shared_ptr<std::vector<std::string>> asked, std::string name)
        : valid(valid), asked(std::move(asked)), name(std::move(name)) {}
    bool IsValid(const net::Payload&) override {
        // Notes the name whatever the answer is, so the list also shows the filters that were
        // asked and refused.
        asked->push_back(name);
        return valid;
    }
    data::AttributeList GetAttributes(const net::Payload&) override { return {}; }

private:
    bool valid;
    std::shared_ptr<std::vector<std::string>> asked;
    std::string name;
};

TEST_F(PickerTest, ThePickersBuildersReturnIt) {
    const auto picker = std::make_shared<TakeFrom>(1, deck(), match);
    // Compares pointers: each call must give back the very picker it was made on, not a copy, so
    // that settings made in a chain reach the one the caller holds.
    EXPECT_EQ(picker->WithPrompt("pick.one")
                  ->WithKind("Cards")
                  ->WithSelectionCounter(5)
                  ->WithTargetContext(EntityPtr(match->players[1])),
              picker);
    EXPECT_TRUE(picker->Prompt());
    EXPECT_EQ(picker->Kind(), "Cards");
    EXPECT_EQ(picker->GetSelectionCounter(), 5);
    EXPECT_EQ(picker->GetContext()->Source, match->players[1]);
}

TEST_F(PickerTest, TheValidFiltersAreAskedOnlyAsTheWalkReachesThem) {
    PlayerSelectionFiltering filtering(match);
    const auto make = [&](bool valid, const char* name) { return std::make_shared<AskedFilter>(valid, notes, name); };
    // Holds one filter that refuses, two that accept and an empty entry, which a walk has to pass
    // over without asking it.
    filtering.filters = {make(false, "a"), make(true, "b"), nullptr, make(true, "c")};
    filtering.aiFilters = {make(true, "ai")};
    const net::Payload evt(std::make_shared<net::SelectionFinished>());
    // Only builds the view. The filters are asked while it is being walked, which the empty notes
    // below confirm for both lists.
    auto valid = filtering.GetValidSelectionFilter(evt);
    auto ai = filtering.GetValidAISelectionFilter(evt);
    EXPECT_THAT(*notes, IsEmpty());
    // Asks "a", which refuses, and stops at "b", which accepts, so "c" is not asked yet.
    EXPECT_EQ(*valid.begin(), filtering.filters[1]);
    EXPECT_THAT(*notes, ElementsAre("a", "b"));
    // Counting walks the whole list from the start, so "a" and "b" are asked a second time; "b"
    // and "c" pass, which gives 2.
    EXPECT_EQ(std::ranges::distance(valid), 2);
    EXPECT_THAT(*notes, ElementsAre("a", "b", "a", "b", "c"));
    EXPECT_EQ(*ai.begin(), filtering.aiFilters[0]);
    // Each walk asks afresh, and a list changed since sees the change.
    notes->clear();
    // The view was made before this assignment and still finds the new filter, so it reads the
    // list in place and does not hold a copy.
    filtering.filters = {make(true, "d")};
    EXPECT_EQ(*valid.begin(), filtering.filters[0]);
    EXPECT_THAT(*notes, ElementsAre("d"));
}

TEST_F(PickerTest, FiltersNameTheFirstPassingEntityInTheOffersOrder) {
    PlayerSelectionFiltering filtering(match);
    filtering.init();
    auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
    const EntityPtr first = deck()->ChildAt(0), second = deck()->ChildAt(1), third = deck()->ChildAt(2);
    auto step = [](std::vector<core::EntityID> valid) {
        auto information = std::make_shared<net::EntityListTargetInformation>();
        information->ValidTargets = std::move(valid);
        return net::TargetInformations{information};
    };
    // The first entity has no steps and so can satisfy only a search for the first choice. The
    // second aims at the third, and the third at the first, which makes every result below
    // traceable to one entry.
    offer->TargetMap.insert_or_assign(first->EntityID, net::TargetInformations{});
    offer->TargetMap.insert_or_assign(second->EntityID, step({third->EntityID}));
    offer->TargetMap.insert_or_assign(third->EntityID, step({first->EntityID}));
    const net::Payload evt(offer);
    const auto one = filtering.ForceSelectionStepOne(evt, PlayerSelectionFiltering::TrueSelection());
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0]->Name(), 100050);
    // Every entity passes, so the first key in the map is named, even though no step hangs on it.
    EXPECT_EQ(one[0]->Value().As<core::EntityID>(), first->EntityID);
    const auto two = filtering.FilterSelectionStepTwo(evt, PlayerSelectionFiltering::TrueSelection(),
                                                      PlayerSelectionFiltering::TrueSelection());
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0]->Name(), 100053);
    // The first entity passes but has no targets, so the search goes on to the second, whose only
    // target is the third.
    EXPECT_EQ(two[0]->Value().As<core::EntityID>(), third->EntityID);
    const auto allBut = [](const EntityPtr& left) { return [left](const EntityPtr& e) { return e != left; }; };
    // The first step's filter passes over the second entity, and the second step's over the third entity's target.
    const auto past = filtering.ForceSelectionStepTwo(evt, allBut(second), PlayerSelectionFiltering::TrueSelection());
    ASSERT_EQ(past.size(), 1);
    EXPECT_EQ(past[0]->Value().As<core::EntityID>(), first->EntityID);
    // The second entity's only target is refused, and that does not end the search: it moves on to
    // the third entity, whose target is the first.
    const auto other = filtering.FilterSelectionStepTwo(evt, PlayerSelectionFiltering::TrueSelection(), allBut(third));
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0]->Value().As<core::EntityID>(), first->EntityID);
    // Refused both as a key and as a target, the third entity leaves nothing: the first has no
    // step, and the second aims only at it.
    EXPECT_TRUE(filtering.FilterSelectionStepTwo(evt, allBut(third), allBut(third)).empty());

    auto buttons = std::make_shared<net::CustomChoiceRequired>();
    buttons->Buttons = {std::make_shared<core::LocalizableText>("a.b"), std::make_shared<core::LocalizableText>("c.d")};
    // The result is the position of the button with that text, counted from 0.
    EXPECT_EQ(PlayerSelectionFiltering::FilterCustomChoice(net::Payload(buttons), "c.d").at(0)->Value().As<int>(), 1);
    // Upper and lower case are told apart, and a text without a match gives an empty list.
    EXPECT_TRUE(PlayerSelectionFiltering::FilterCustomChoice(net::Payload(buttons), "C.D").empty());

    bool asked = false;
    const Condition b = [&] { return asked = true; };
    EXPECT_TRUE(PlayerSelectionFiltering::And(PlayerSelectionFiltering::True(), b)());
    asked = false;
    // When the first condition fails, the second must not be evaluated at all, which the flag
    // reset just before makes visible.
    EXPECT_FALSE(PlayerSelectionFiltering::And([] { return false; }, b)());
    EXPECT_FALSE(asked);
}

TEST_F(PickerTest, AnAbsentExpectationMatchesOnlyAnAbsentValue) {
    // An expectation without a value asks for the attribute to be missing. It is not a wildcard,
    // so it stops matching as soon as the card holds a level.
    const auto absent = std::make_shared<HasAttribute<std::optional<int>>>(RV::Level, std::nullopt);
    const EntityPtr card = deck()->ChildAt(0);
    const auto aimed = std::make_shared<Context>(card);
    EXPECT_TRUE(absent->Evaluate(aimed));
    card->SetAttribute(RV::Level, 2);
    EXPECT_FALSE(absent->Evaluate(aimed));
    EXPECT_TRUE(HasAttribute<std::optional<int>>(RV::Level, 2).Evaluate(aimed));
}

}  // namespace
}  // namespace kvr::rules
