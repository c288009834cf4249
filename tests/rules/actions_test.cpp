/*
 * Pins down how actions run on a match's thread: contexts and their parameters, chains, named
 * sequences, messages, events with their reactions, costs, and a few text and wire forms. A test
 * typically builds actions with the fixture's shorthands and ActionDecorators, runs them on the
 * main thread, then compares the texts in notes and the messages from Sent with the order
 * expected. Notes grow until a test clears them, while Sent empties what it hands out. Where rows
 * of a table make a run throw, the thread is cleared before the next run.
 */
#include <algorithm>
#include <functional>

#include "app/saves/save_data.h"
#include "data/rules/opponent_reaction.h"
#include "net/json/json.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_messages.h"
#include "net/selection/target_responses.h"
#include "rules/base/wait_markers.h"
#include "rules/costs/costs.h"
#include "rules/reactions/action_decorators.h"
#include "rules/reactions/reaction_actions.h"
#include "rules/reactions/run_one_per_event_action.h"
#include "rules/sequences/sequence_action.h"
#include "support/core/thrown.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::Fails;
using kvr::testing::Note;
using kvr::testing::RulesTest;
using kvr::testing::TestMatch;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shorthands over the fixture's match, so that a test reads as the actions it runs. An entity such
// as the discard pile can be passed to WithContext directly and then becomes the source of the
// action's context.
class ActionTest : public RulesTest {
public:
    /// Runs on the main thread of the match.
    void run(const ActionPtr& action) { match->Run(Match::MAIN_THREAD, action); }
    EventPtr event(const std::string& name) { return std::make_shared<Event>(name); }
    ActionPtr fire(const EventPtr& evt) { return ActionDecorators::Fire(evt, match); }
    ActionPtr chain(ActionList actions) { return std::make_shared<ChainedAction>(match, std::move(actions)); }
    /// A context of the discard pile with one parameter.
    ContextPtr given(const std::string& key, int value) {
        return std::make_shared<Context>(match->discard)->Where(key, value);
    }
};

// Joins the parameters in the order in which the map yields them, as in "a=1;b=3;" for two, and
// gives an empty text for none, so that one comparison covers keys, values and count.
std::string parametersOf(const Context& context) {
    std::string text;
    for (const auto& [key, value] : context.Parameters()) text += key + "=" + value.ToJson() + ";";
    return text;
}

// Merging goes both ways: the action's a=1 wins over the given a=2, the given b=3 is taken over,
// and the given context ends up with the merged parameters too. The source comes from the given
// context.
TEST_F(ActionTest, WithContextKeepsTheActionsParametersAndChangesTheGivenContext) {
    const ActionPtr action = Noted("a")->WithContext(std::make_shared<Context>(match->Playmat)->Where("a", 1));
    const ContextPtr given = std::make_shared<Context>(match->discard)->Where("a", 2)->Where("b", 3);
    action->WithContext(given);
    EXPECT_EQ(parametersOf(*action->GetContext()), "a=1;b=3;");
    EXPECT_EQ(parametersOf(*given), "a=1;b=3;");
    EXPECT_EQ(action->GetContext()->Source, match->discard);

    // Unlike WithContext, InheritContext leaves an action that already has a context as it is, so
    // the source stays the discard pile.
    action->InheritContext(std::make_shared<Context>(match->Playmat));
    EXPECT_EQ(action->GetContext()->Source, match->discard);
    EXPECT_THAT([&] { Noted("b")->WithContext(ContextPtr()); },
                Fails<engine::ArgumentException>("WithContext called on a null context on Note"));
}

// A context without a target of its own answers with its source. Where and WithTarget return new
// contexts and leave the one they are called on unchanged, so their results have to be used.
TEST_F(ActionTest, ContextsCopyTheirParametersAndTellWhatTheirTargetIs) {
    const auto context = std::make_shared<Context>(match->Playmat);
    EXPECT_EQ(context->Target(), match->Playmat);
    const ContextPtr where = context->Where("x", 1);
    EXPECT_TRUE(context->Parameters().empty());
    const ContextPtr aimed = where->WithTarget(engine::Value(3));
    // A new target replaces neither the source nor the parameters that came with the context.
    EXPECT_EQ(aimed->Source, match->Playmat);
    EXPECT_EQ(parametersOf(*aimed), "x=1;");
    EXPECT_EQ(aimed->GetTarget<int>(), 3);
    EXPECT_TRUE(aimed->TargetIs<int>());
    EXPECT_FALSE(context->TargetIs<int>());
    // The failed cast names what the target really is, an entity here, whereas a target that is
    // null has a message of its own.
    EXPECT_THAT([&] { context->GetTarget<int>(); },
                Fails<engine::InvalidCastException>("Trying to get Entity out of a context as int"));
    EXPECT_THAT([&] { Context(nullptr).GetTarget<int>(); },
                Fails<engine::InvalidCastException>("Target is null in GetTarget int"));
    // The playmat is an entity but no pile, so the type test looks at the object itself and not
    // just at its being an entity.
    EXPECT_TRUE(context->TargetIs<std::shared_ptr<Pile>>() == false);
    EXPECT_EQ(std::make_shared<Context>(match->discard)->GetTarget<std::shared_ptr<Pile>>(), match->discard);
}

TEST_F(ActionTest, AContextFindsTheFirstEntityOfAnAnswerOnlyWhenTheAnswerNamesKnownOnes) {
    const EntityPtr card = match->Pile(0, "DeckPile")->ChildAt(0);
    const core::EntityID chooser = match->players[0]->EntityID;
    const auto answer = [&](core::EntityID chosen, std::vector<core::EntityID> listed) {
        // An answer has two parts, the chosen id and a list of responses. GetFirstSelection
        // resolves the former, GetTargetEntity the first entity of the latter.
        const net::EntityIDTargetResponses responses{
            chosen, {std::make_shared<net::EntityListTargetResponse>(std::move(listed))}};
        return std::make_shared<Context>(match->Playmat)->WithTarget(TargetOf(responses));
    };
    EXPECT_EQ(answer(chooser, {card->EntityID})->GetTargetEntity(*match), card);
    EXPECT_EQ(answer(chooser, {card->EntityID})->GetFirstSelection(*match), match->players[0]);
    // An unknown chosen id spoils the whole answer, although the listed card is known to the
    // match.
    EXPECT_EQ(answer(core::EntityID::New(), {card->EntityID})->GetTargetEntity(*match), nullptr);
    EXPECT_EQ(answer(chooser, {})->GetTargetEntity(*match), nullptr);
    EXPECT_EQ(answer(chooser, {core::EntityID::New()})->GetTargetEntity(*match), nullptr);
    // Without any answer the target is the source, so the card itself comes back.
    EXPECT_EQ(std::make_shared<Context>(card)->GetTargetEntity(*match), card);
}

TEST_F(ActionTest, AWriteThroughOneContextNeverReachesAnotherThatSharedItsParameters) {
    // Each row makes a second context that shares the first's parameters, writes through one of them, and reads both.
    using Second = std::function<ContextPtr(const ContextPtr&)>;
    // The three ways in which a second context can come to hold the first one's parameters: a
    // copy, a new target, and a copy into a context that had none.
    const Second copy = [](const ContextPtr& first) { return std::make_shared<Context>(*first); };
    const Second retarget = [](const ContextPtr& first) { return first->WithTarget(engine::Value(7)); };
    const Second copiedInto = [&](const ContextPtr& first) {
        auto empty = std::make_shared<Context>(match->discard);
        empty->CopyParameters(*first);
        return empty;
    };
    struct Row {
        const char* name;
        // Only a reference, so the functions above have to live as long as the rows do.
        const Second& second;
        bool writeSecond;
    };
    const std::vector<Row> rows{
        {"copy", copy, true},
        {"copy, first writes", copy, false},
        {"new target", retarget, true},
        {"new target, first writes", retarget, false},
        {"parameters copied into an empty one", copiedInto, true},
        {"parameters copied, first writes", copiedInto, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ContextPtr first = std::make_shared<Context>(match->Playmat)->Where("x", 1);
        const ContextPtr second = row.second(first);
        (row.writeSecond ? second : first)->Parameters().insert_or_assign("x", 2);
        // With writeSecond the second context reads x=2 and the first stays at x=1; without it the
        // two results swap. A write that reached both would fail either way.
        EXPECT_EQ(parametersOf(*first), row.writeSecond ? "x=1;" : "x=2;");
        EXPECT_EQ(parametersOf(*second), row.writeSecond ? "x=2;" : "x=1;");
        EXPECT_EQ(first->Source, match->Playmat);
    }
}

// Parameters hands out a reference that a caller may keep. If a copy shared the map behind such a
// reference, a later write through it would show up in the copy, so handing out the reference has
// to rule out that sharing.
TEST_F(ActionTest, AParameterMapKeptFromBeforeACopyWritesOnlyIntoItsOwnContext) {
    using Second = std::function<ContextPtr(const ContextPtr&)>;
    const std::vector<std::pair<const char*, Second>> rows{
        {"copy", [](const ContextPtr& first) { return std::make_shared<Context>(*first); }},
        {"new target", [](const ContextPtr& first) { return first->WithTarget(engine::Value(7)); }},
        {"given to an action", [&](const ContextPtr& first) { return Noted("a")->WithContext(first)->GetContext(); }},
        {"copied into an empty one",
         [&](const ContextPtr& first) {
             auto empty = std::make_shared<Context>(match->discard);
             empty->CopyParameters(*first);
             return empty;
         }},
    };
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        const ContextPtr first = std::make_shared<Context>(match->Playmat)->Where("x", 1);
        // Taken before the second context exists and used after it, which is the order that a
        // check made only inside Parameters would miss.
        engine::Value::Map& kept = first->Parameters();
        const ContextPtr second = make(first);
        kept.insert_or_assign("x", 2);
        // A new key as well as a changed one, so that both an overwrite and an insertion are seen
        // to stay out of the second context.
        kept.insert_or_assign("y", 3);
        EXPECT_EQ(parametersOf(*first), "x=2;y=3;");
        EXPECT_EQ(parametersOf(*second), "x=1;");
        // And the map that the second hands out is its own as well.
        second->Parameters().insert_or_assign("x", 4);
        EXPECT_EQ(parametersOf(*first), "x=2;y=3;");
    }
}

// Source and target print the same here because the target falls back to the source. Parameters
// follow one another without a separator, as in "a=1b=two".
TEST_F(ActionTest, AContextsTextNamesSourceTargetAndEachParameter) {
    const ContextPtr context = std::make_shared<Context>(match->Playmat)->Where("a", 1)->Where("b", "two");
    EXPECT_EQ(context->ToString(), "[Context Source:" + match->Playmat->ToString() +
                                       ", target:" + match->Playmat->ToString() + ",a=1b=two]");
    // A null source prints as nothing, and the comma after the target stays even when no parameter
    // follows it.
    EXPECT_EQ(Context(nullptr, engine::Value(3)).ToString(), "[Context Source:, target:3,]");
}

// A single action comes back as the same object, not wrapped in a chain. An empty pointer is
// refused as soon as AsAction is called, before anything runs.
TEST_F(ActionTest, AsActionKeepsAnActionAndChainsAList) {
    const ActionPtr action = Noted("one");
    EXPECT_EQ(ActionDecorators::AsAction(engine::SequencePtr(action), match), action);
    run(ActionDecorators::AsAction(ActionList{Noted("a"), Noted("b")}, match));
    EXPECT_THAT(*notes, ElementsAre("a", "b"));
    EXPECT_THAT(
        [&] { ActionDecorators::AsAction(engine::SequencePtr(), match); },
        Fails<engine::ArgumentNullException>("Value cannot be null. Parameter name: Trying to cast null to Action"));
}

/// Yields the two actions, as a plain sequence that can be drawn only once.
engine::Routine both(ActionPtr first, ActionPtr second) {
    co_yield first;
    co_yield second;
}

/// Yields the first action, an empty step, then the second.
engine::Routine withAGap(ActionPtr first, ActionPtr second) {
    co_yield first;
    co_yield nullptr;
    co_yield second;
}

// The function is called again whenever the chain needs its sequence: the two firings make a1, b1
// and a2, b2, and the undo makes a third pair, which is undone from its end. The undone actions
// are therefore new objects, and what they undo must not depend on state kept in those that ran.
TEST_F(ActionTest, AChainOverAMadeSequenceDrawsItAfreshOnEveryRunAndEveryUndo) {
    const EventPtr evt = event("Tick");
    int made = 0;
    const ActionPtr reaction = ActionDecorators::AsAction(
        [&] {
            ++made;
            return engine::SequencePtr(both(Noted("a" + std::to_string(made)), Noted("b" + std::to_string(made))));
        },
        match);
    // Running When only registers the reaction; nothing is noted until the event fires in the next
    // two lines.
    run(ActionDecorators::When(reaction, evt)->WithContext(match->discard));
    run(fire(evt)->WithContext(match->discard));
    run(fire(evt)->WithContext(match->discard));
    run(reaction->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(*notes, ElementsAre("a1", "b1", "a2", "b2", "undo b3", "undo a3"));
    notes->clear();
    // A function given to AsSequence is drawn for the run in the same way, here under the name
    // Pair.
    run(ActionDecorators::AsSequence([&] { return engine::SequencePtr(both(Noted("c"), Noted("d"))); }, "Pair", match)
            ->WithContext(match->discard));
    EXPECT_THAT(*notes, ElementsAre("c", "d"));
}

// A coroutine can be drawn only once, so the chain has to remember what it drew: the second run is
// refused, yet the undo still reaches both actions in reverse order.
TEST_F(ActionTest, AChainOverASequenceDrawnOnceRunsOnceAndUndoesAllThatItDrew) {
    const ActionPtr once = ActionDecorators::AsAction(both(Noted("a"), Noted("b")), match);
    run(once->WithContext(match->discard));
    EXPECT_THAT([&] { run(once); }, Fails<engine::InvalidOperationException>(
                                        "A sequence that can be drawn once was run again; chain the function that "
                                        "makes it instead."));
    run(once->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(*notes, ElementsAre("a", "b", "undo b", "undo a"));
    notes->clear();
    // An undo before any run draws the whole sequence.
    run(ActionDecorators::AsAction(both(Noted("c"), Noted("d")), match)
            ->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(*notes, ElementsAre("undo d", "undo c"));
}

// An empty sequence pointer is allowed here, where AsAction would throw: the sequence has no
// children but still sends its start and its stop.
TEST_F(ActionTest, ANamedSequenceOverNothingStillStartsAndStops) {
    run(ActionDecorators::AsSequence(engine::SequencePtr(), "Empty", match)->WithContext(match->discard));
    EXPECT_THAT(Sent(), ElementsAre("all: StartSequence", "all: StopSequence"));
    // Compared by address, since an action has to work on the match's own entities and not on a
    // copy of them.
    EXPECT_EQ(&Noted("a")->Entities(), &match->Entities);
}

/// Yields the one child that it was given.
class Yielding : public Action {
public:
    Yielding(ActionPtr child, const MatchPtr& match) : Action(match), child(std::move(child)) {}
    Steps execute() override { co_yield child; }

private:
    ActionPtr child;
};

// The sequence holds an action, not a coroutine, so it can run twice: the parent's steps are drawn
// anew for each run. The children are run by the sequence, and so they see its context.
TEST_F(ActionTest, ANamedSequenceOverAnActionChainsItsChildrenInTheSequencesContext) {
    std::vector<EntityPtr> sources;
    const auto child = std::make_shared<AnonymousAction>(
        [&](const ContextPtr& context) { sources.push_back(context->Source); }, match);
    // A different source from the sequence's, so that the playmat in both entries shows that the
    // sequence's context took the place of this one.
    child->WithContext(match->discard);
    const auto parent = std::make_shared<Yielding>(child, match);
    const ActionPtr sequence = ActionDecorators::AsSequence(engine::SequencePtr(parent), "S", match)
                                   ->WithContext(std::make_shared<Context>(match->Playmat));
    run(sequence);
    run(sequence);
    EXPECT_THAT(Sent(),
                ElementsAre("all: StartSequence", "all: StopSequence", "all: StartSequence", "all: StopSequence"));
    EXPECT_THAT(sources, ElementsAre(match->Playmat, match->Playmat)) << "the sequence's source, on every run";
}

// Covers the three things a SequenceAction can be built over: a coroutine, good for one run; a
// function, called anew for every run; and an empty pointer, which sends just the start and the
// stop.
TEST_F(ActionTest, ANamedSequenceChainsASequenceForOneRunAndAMadeOneForEveryRun) {
    const auto once = std::make_shared<SequenceAction>("Pair", match, both(Noted("a"), Noted("b")));
    run(once->WithContext(match->discard));
    EXPECT_THAT(Sent(), ElementsAre("all: StartSequence", "all: StopSequence"));
    EXPECT_THAT(*notes, ElementsAre("a", "b"));
    EXPECT_THAT([&] { run(once); }, Fails<engine::InvalidOperationException>(
                                        "A sequence that can be drawn once was run again; chain the function that "
                                        "makes it instead."));
    // The refused run threw in the middle of the thread's work, so the thread is emptied before it
    // is used again.
    match->GetThread(Match::MAIN_THREAD).Clear();
    // Called for its effect alone: it discards whatever has been sent so far, so that the next
    // comparison starts from nothing.
    Sent();
    notes->clear();

    int made = 0;
    const auto everyRun = std::make_shared<SequenceAction>("Pair", match, [&] {
        ++made;
        return engine::SequencePtr(both(Noted("a" + std::to_string(made)), Noted("b" + std::to_string(made))));
    });
    run(everyRun->WithContext(match->discard));
    run(everyRun);
    EXPECT_THAT(*notes, ElementsAre("a1", "b1", "a2", "b2"));
    EXPECT_THAT(Sent(),
                ElementsAre("all: StartSequence", "all: StopSequence", "all: StartSequence", "all: StopSequence"));

    run(std::make_shared<SequenceAction>("Empty", match, engine::SequencePtr())->WithContext(match->discard));
    EXPECT_THAT(Sent(), ElementsAre("all: StartSequence", "all: StopSequence"));
}

// The refusal has to come before the start message. Peers that got a StartSequence without its
// StopSequence would be left inside a sequence that never ends.
TEST_F(ActionTest, ANamedSequenceDrawnOnceRefusesASecondRunBeforeItSendsAnything) {
    const struct {
        const char* name;
        std::function<ActionPtr(engine::SequencePtr)> make;
    } rows[] = {
        {"AsSequence",
         [&](engine::SequencePtr once) { return ActionDecorators::AsSequence(std::move(once), "Pair", match); }},
        {"a sequence action",
         [&](engine::SequencePtr once) { return std::make_shared<SequenceAction>("Pair", match, std::move(once)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        notes->clear();
        // A new coroutine for each row, as the previous row has used up its own.
        const ActionPtr once = row.make(both(Noted("a"), Noted("b")));
        run(once->WithContext(match->discard));
        EXPECT_THAT(Sent(), ElementsAre("all: StartSequence", "all: StopSequence"));
        EXPECT_THAT([&] { run(once); }, Fails<engine::InvalidOperationException>(
                                            "A sequence that can be drawn once was run again; chain the function "
                                            "that makes it instead."));
        EXPECT_THAT(Sent(), IsEmpty()) << "a start whose stop never comes";
        EXPECT_THAT(*notes, ElementsAre("a", "b"));
        match->GetThread(Match::MAIN_THREAD).Clear();
    }
}

// A null message is passed on, not dropped: it reaches the dispatcher, and is kept in the saved
// game, just where a real message would be. This has to hold with sanitising as well, where a
// message is otherwise copied.
TEST_F(ActionTest, NoMessageIsDispatchedAsNoneToThoseThatAMessageWouldReach) {
    const auto automated = TestMatch::Create(3, false, true);
    const core::AccountID person = automated->players[0]->AccountID;
    std::vector<std::string> got;
    automated->SetMessageDispatcher([&](const std::optional<core::AccountID>& account, const MessagePtr& message) {
        // Reduces the account to a word: no account means everybody, the first player's is the
        // person, and any other would show up as "other" and fail the comparison.
        got.push_back(std::string(!account             ? "all"
                                  : *account == person ? "person"
                                                       : "other") +
                      ": " + (message ? "a message" : "none"));
    });
    // The second player is not marked as human, which is what makes it the automated one that the
    // last send below is addressed to.
    automated->SaveInitialState(person, std::make_shared<net::SerializedGameState>(),
                                {{.AccountID = person, .ScreenName = "Ash", .IsHuman = true},
                                 {.AccountID = automated->players[1]->AccountID, .ScreenName = "Automaton"}});
    // The card lies in the first player's deck, so a send to this context goes to the person.
    const auto card = std::make_shared<Context>(automated->Pile(0, "DeckPile")->ChildAt(0));
    const auto send = [&](const ActionPtr& action) { automated->Run(Match::MAIN_THREAD, action); };
    for (const bool sanitize : {false, true}) {
        SCOPED_TRACE(sanitize ? "sanitised" : "as it stands");
        got.clear();
        send(ActionDecorators::Send(nullptr, automated, true, sanitize));
        send(ActionDecorators::SendTo(nullptr, automated, automated->players[0], true, sanitize));
        send(ActionDecorators::SendTo(nullptr, card, automated, true, sanitize));
        // An automated player is sent nothing but choices.
        send(ActionDecorators::SendTo(nullptr, automated, automated->players[1], true, sanitize));
        EXPECT_THAT(got, ElementsAre("all: none", "person: none", "person: none"));
        // None of the four sends may leave the thread waiting for an answer or with work still to
        // do.
        EXPECT_TRUE(automated->GetThread(Match::MAIN_THREAD).IsIdle());
    }
    const auto& kept = automated->SaveData->playerStates.at(person).displayActions;
    // Three messages in each of the two passes make six: one to all and two to the person. The
    // list that got holds is cleared for each pass, but the saved one goes on growing.
    EXPECT_EQ(kept.size(), 6);
    EXPECT_TRUE(std::ranges::all_of(kept, [](const MessagePtr& message) { return !message; }));
}

// The receiver is derived from the context: its source is a card of player 1's deck, so the
// message goes to player 1. The context also stays with the action, with its source and its
// parameter k.
TEST_F(ActionTest, SendToAContextAddressesTheOwnerOfItsSourceAndRefusesAContextWithoutOne) {
    const EntityPtr card = match->Pile(1, "DeckPile")->ChildAt(0);
    ASSERT_EQ(card->GetOwningPlayer(), match->players[1]);
    const ActionPtr send = ActionDecorators::SendTo(std::make_shared<net::SelectionFinished>(),
                                                    std::make_shared<Context>(card)->Where("k", 1), match, true, false);
    EXPECT_EQ(send->GetContext()->Source, card);
    EXPECT_EQ(parametersOf(*send->GetContext()), "k=1;");
    run(send);
    EXPECT_THAT(Sent(), ElementsAre("1: SelectionFinished"));
    // Both a missing context and a context with a null source are refused while the action is
    // being made, so there is nothing to run and nothing is sent.
    for (const ContextPtr& sourceless : {ContextPtr(), std::make_shared<Context>(nullptr)}) {
        EXPECT_THROW(
            ActionDecorators::SendTo(std::make_shared<net::SelectionFinished>(), sourceless, match, true, false),
            engine::ArgumentException);
    }
    EXPECT_THAT(Sent(), IsEmpty());
}

/// Counts what it makes, and makes what the default makes.
class CountingFactory : public IMessageActionFactory {
public:
    ActionPtr Create(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                     std::shared_ptr<PlayerEntity> player, bool waitForResponse) override {
        // Recorded before the call below, which moves the pointer away and would leave an empty
        // one to record.
        made.push_back(message);
        return DefaultMessageActionFactory().Create(std::move(message), match, std::move(player), waitForResponse);
    }
    // Shares ownership of the messages, so a recorded one stays alive and its address can be
    // compared after the run.
    std::vector<std::shared_ptr<net::NetworkMessageEvent>> made;
};

// The identity of the message is what counts: unsanitised, the factory gets the very object that
// the caller passed; sanitised, it gets another object of the same type, so the caller's own
// message is left alone.
TEST_F(ActionTest, EveryMessageGoesThroughTheFactoryInPlaceAndASanitisedOneAsACopy) {
    const auto factory = std::make_shared<CountingFactory>();
    ActionDecorators::SetMessageActionFactory(factory);
    const auto plain = std::make_shared<net::SelectionFinished>();
    const auto copied = std::make_shared<net::SelectionFinished>();
    run(ActionDecorators::Send(plain, match, true, false));
    run(ActionDecorators::SendTo(copied, match, match->players[0], true, true));
    ASSERT_EQ(factory->made.size(), 2U);
    EXPECT_EQ(factory->made[0], plain);
    EXPECT_NE(factory->made[1], copied);
    EXPECT_TRUE(std::dynamic_pointer_cast<net::SelectionFinished>(factory->made[1]));
    EXPECT_THAT(Sent(), ElementsAre("all: SelectionFinished", "0: SelectionFinished"));
}

// The undo goes through the children from the last to the first, so that c, which may build on a
// and b, is undone before them. A chain without children runs and undoes without doing anything.
TEST_F(ActionTest, AChainRunsInOrderAndUndoesInReverse) {
    const ActionPtr chained = chain({Noted("a"), Noted("b"), Noted("c")});
    run(chained);
    run(chained->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(*notes, ElementsAre("a", "b", "c", "undo c", "undo b", "undo a"));
    notes->clear();
    run(chain({}));
    run(chain({})->Undo(std::make_shared<Context>(match->Playmat)));
    EXPECT_THAT(*notes, IsEmpty());
}

// A null entry is noticed when its turn comes, not when the chain is made. Entries count from 0,
// so with a, null, b the run notes a and fails at entry 1, while the undo comes from the other
// end, notes "undo b" and fails at the same entry.
TEST_F(ActionTest, AnEmptyEntryOfAChainFailsItOnceTheEntriesBeforeItHaveRun) {
    struct Row {
        const char* name;
        std::function<ActionPtr()> make;
        // False for the row where the chain is made inside another action; that row checks the run
        // alone.
        bool undoes = true;
    };
    const Row rows[] = {
        {"listed, run by the thread", [&] { return chain({Noted("a"), nullptr, Noted("b")}); }},
        {"listed, inside another action",
         [&] {
             const ActionPtr chained = chain({Noted("a"), nullptr, Noted("b")});
             return ActionPtr(
                 std::make_shared<AnonymousAction>([chained](const ContextPtr&) { return chained; }, match));
         },
         false},
        {"made afresh",
         [&] {
             return ActionDecorators::AsAction([&] { return engine::SequencePtr(withAGap(Noted("a"), Noted("b"))); },
                                               match);
         }},
        {"drawn once", [&] { return ActionDecorators::AsAction(withAGap(Noted("a"), Noted("b")), match); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        notes->clear();
        // The action is made anew for the run and again for the undo, because a sequence that is
        // drawn once would be used up by the first of them.
        EXPECT_THAT([&] { run(row.make()->WithContext(match->discard)); },
                    Fails<engine::ArgumentNullException>("The entry 1 of ChainedAction is no action"));
        EXPECT_THAT(*notes, ElementsAre("a"));
        // Drops what the failed run left on the thread, which would otherwise mix with the undo
        // that follows.
        match->GetThread(Match::MAIN_THREAD).Clear();
        if (!row.undoes) continue;
        notes->clear();
        EXPECT_THAT([&] { run(row.make()->Undo(std::make_shared<Context>(match->Playmat))); },
                    Fails<engine::ArgumentNullException>("The entry 1 of ChainedAction is no action"));
        EXPECT_THAT(*notes, ElementsAre("undo b"));
        match->GetThread(Match::MAIN_THREAD).Clear();
    }
}

// The children start with equal parameters but with separate contexts, so x=2 written into the
// first shows neither in the third nor in the context given to the chain, and both remain readable
// once the run is over.
TEST_F(ActionTest, AChainGivesEachChildAContextOfItsOwnThatOutlivesTheRun) {
    const ActionList children{Noted("a"), Noted("b"), Noted("c")};
    const ContextPtr given = std::make_shared<Context>(match->discard)->Where("x", 1);
    run(chain(children)->WithContext(given));
    children[0]->GetContext()->Parameters().insert_or_assign("x", 2);
    for (const ActionPtr& child : children) EXPECT_EQ(child->GetContext()->Source, match->discard);
    EXPECT_NE(children[0]->GetContext(), children[1]->GetContext());
    EXPECT_EQ(parametersOf(*children[0]->GetContext()), "x=2;");
    EXPECT_EQ(parametersOf(*children[2]->GetContext()), "x=1;");
    EXPECT_EQ(parametersOf(*given), "x=1;");
}

// A child's context is fixed at the moment it is yielded. That must hold however late the child
// asks for it, so anything that puts off the copy has to keep the parent's old values for it.
TEST_F(ActionTest, AChildsContextIsItsParentsAsItWasWhenTheChildWasYielded) {
    // The chain's context changes after its run, in each of its parts; no child sees it, whether it had asked
    // for its context before or not.
    struct Row {
        const char* name;
        std::function<void(Context&)> change;
    };
    const std::vector<Row> rows{
        {"parameter", [](Context& context) { context.Parameters().insert_or_assign("x", 5); }},
        {"parameters copied in", [&](Context& context) { context.CopyParameters(*given("x", 6)); }},
        {"source", [&](Context& context) { context.Source = match->Playmat; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ActionList children{Noted("a"), Noted("b")};
        const ActionPtr chained = chain(children)->WithContext(given("x", 1));
        run(chained);
        // Asks the first child only. The second is asked for the first time after the change, so
        // the loop below covers both a context already fetched and one still to be fetched.
        EXPECT_EQ(parametersOf(*children[0]->GetContext()), "x=1;");
        // Writes into the context that the chain itself holds, not into the one that was given to
        // it.
        row.change(*chained->GetContext());
        for (const ActionPtr& child : children) {
            EXPECT_EQ(parametersOf(*child->GetContext()), "x=1;");
            EXPECT_EQ(child->GetContext()->Source, match->discard);
        }
    }

    // A source set on a context before it is given is the one that the copy has.
    const ContextPtr moved = given("x", 1);
    moved->Source = match->Playmat;
    EXPECT_EQ(Noted("c")->WithContext(moved)->GetContext()->Source, match->Playmat);

    // A child that never asked keeps its context after its chain has gone, and so does one that asked.
    ActionPtr unasked = Noted("d");
    ContextPtr asked;
    {
        const ActionPtr second = Noted("e");
        run(chain({unasked, second})->WithContext(given("x", 2)));
        // The child and its chain go out of scope right after this, and the context has to stay
        // valid without them.
        asked = second->GetContext();
    }
    EXPECT_EQ(parametersOf(*unasked->GetContext()), "x=2;");
    EXPECT_EQ(parametersOf(*asked), "x=2;");
    EXPECT_EQ(asked->Source, match->discard);
}

/// Yields a child without a context, then writes into its own context while the thread runs the child.
class WritingParent : public Action {
public:
    WritingParent(ActionPtr child, const MatchPtr& match) : Action(match), child(std::move(child)) {}

    // Writes x=1, then yields an action that sets x=7 when the thread runs it. The thread runs
    // that action before it draws the next step, so the second child is yielded while x is 7. The
    // lambda uses the parent's context through this, not the one passed to it, so the parent must
    // outlive the run.
    Steps execute() override {
        context->Parameters().insert_or_assign("x", 1);
        co_yield std::make_shared<AnonymousAction>(
            [this](const ContextPtr&) { context->Parameters().insert_or_assign("x", 7); }, Match());
        co_yield child;
    }

private:
    ActionPtr child;
};

// The child takes the parameters as they are when it is yielded: x=7 and not the earlier 1, nor
// the 8 that is written after the run.
TEST_F(ActionTest, AChildWithoutAContextTakesItsParentsWithoutItsLaterWrites) {
    const ActionPtr child = Noted("a");
    const auto first = std::make_shared<WritingParent>(child, match);
    run(first->WithContext(match->discard));
    first->GetContext()->Parameters().insert_or_assign("x", 8);
    EXPECT_EQ(parametersOf(*child->GetContext()), "x=7;");

    // A chain that inherited a context passes it on; its children never see a sibling's writes.
    const ActionList children{Noted("c"), Noted("d")};
    // Here the yielded child is itself a chain, so the context passes through two levels: from the
    // parent to the chain, and from the chain to c and d, which get x=7 apiece.
    const auto second = std::make_shared<WritingParent>(chain(children), match);
    run(second->WithContext(match->discard));
    children[0]->GetContext()->Parameters().insert_or_assign("x", 9);
    EXPECT_EQ(parametersOf(*children[1]->GetContext()), "x=7;");
    EXPECT_EQ(children[1]->GetContext()->Source, match->discard);
}

// A function may return a list of actions, which then run in the anonymous action's context: the
// inner action has none of its own and sees the discard pile.
TEST_F(ActionTest, AnAnonymousActionsChainTakesItsContext) {
    EntityPtr seen;
    const auto anonymous = std::make_shared<AnonymousAction>(
        [&](const ContextPtr&) {
            return ActionList{
                std::make_shared<AnonymousAction>([&](const ContextPtr& context) { seen = context->Source; }, match)};
        },
        match);
    run(anonymous->WithContext(match->discard));
    EXPECT_EQ(seen, match->discard);
    // Returning an empty action is an error and not a way to say that there is nothing to do.
    EXPECT_THAT(
        [&] { run(std::make_shared<AnonymousAction>([](const ContextPtr&) { return ActionPtr(); }, match)); },
        Fails<engine::ArgumentNullException>("Value cannot be null. Parameter name: Trying to cast null to Action"));
}

// The function is called for each run and makes a new coroutine, so the action can run again even
// though a coroutine cannot. The second step has no context of its own and sees the discard pile
// both times.
TEST_F(ActionTest, AnAnonymousActionChainsTheStepSequenceThatItsFunctionGivesOnEveryRun) {
    int made = 0;
    std::vector<EntityPtr> seen;
    const auto anonymous = std::make_shared<AnonymousAction>(
        [&](const ContextPtr&) {
            ++made;
            return both(Noted("a" + std::to_string(made)),
                        std::make_shared<AnonymousAction>(
                            [&](const ContextPtr& context) { seen.push_back(context->Source); }, match));
        },
        match);
    run(anonymous->WithContext(match->discard));
    run(anonymous);
    EXPECT_THAT(*notes, ElementsAre("a1", "a2"));
    EXPECT_THAT(seen, ElementsAre(match->discard, match->discard));
    // An empty sequence fails just as an empty action does, unlike a named sequence over an empty
    // pointer.
    EXPECT_THAT(
        [&] { run(std::make_shared<AnonymousAction>([](const ContextPtr&) { return engine::SequencePtr(); }, match)); },
        Fails<engine::ArgumentNullException>("Value cannot be null. Parameter name: Trying to cast null to Action"));
}

// Reactions are found by the event's name but are registered under the event object: three
// separate events called Turn live side by side, while a second registration under the same object
// takes the place of the first.
TEST_F(ActionTest, EventsRunTheirMatchingReactionsInRegistrationOrder) {
    const EventPtr first = event("Turn");
    // Tells the two firings apart: the first has a source even though no context was given to it,
    // the second is given one whose source is null.
    const EventPtr picky = event("Turn")->Where([](const ContextPtr& context) { return context->Source != nullptr; });
    const EventPtr other = event("Turn");
    // Every condition must hold, not just one of them.
    const EventPtr never =
        event("Turn")->Where([](const ContextPtr&) { return true; })->Where([](const ContextPtr&) { return false; });
    run(ActionDecorators::When(Noted("never"), never));
    run(ActionDecorators::When(Noted("first"), first));
    run(ActionDecorators::When(Noted("picky"), picky));
    // Never noted, since the next line registers another reaction under the same event object.
    run(ActionDecorators::When(Noted("replaced"), other));
    run(ActionDecorators::When(Noted("other"), other));
    run(ActionDecorators::WhenOnce(Noted("once"), event("Turn")));

    run(fire(event("Turn")));
    // With a null source picky stays silent, and once has been used up by the first firing, which
    // leaves first and other.
    run(fire(event("Turn"))->WithContext(std::make_shared<Context>(nullptr)));
    run(fire(event("Nothing")));
    EXPECT_THAT(*notes, ElementsAre("first", "picky", "other", "once", "first", "other"));
    // The four are never, first, picky and other: the replaced reaction is gone, and so is the one
    // that ran once.
    EXPECT_EQ(match->GetEventReactor().Count(), 4);
    // An event that nobody reacts to still gives a result, but one whose match is null.
    EXPECT_EQ(match->GetEventReactor().FireEvent(Event("Nothing"))->Match(), nullptr);
}

// The event copies the context, so the b that is written into the original afterwards does not
// reach it. The call returns the same event, which lets it be chained.
TEST_F(ActionTest, AnEventKeepsACopyOfTheContextItIsGivenAndRefusesNone) {
    const EventPtr turn = event("Turn");
    const ContextPtr context = given("a", 1);
    EXPECT_EQ(turn->WithContext(context), turn);
    context->Parameters()["b"] = engine::Value(2);
    EXPECT_EQ(parametersOf(*turn->Context), "a=1;");
    EXPECT_EQ(turn->Context->Source, match->discard);
    EXPECT_THAT([&] { turn->WithContext(nullptr); },
                Fails<engine::ArgumentException>("WithContext called on a null context"));
    // The refused call leaves the earlier context in place.
    EXPECT_EQ(parametersOf(*turn->Context), "a=1;");
}

// The action runs at once and its undo waits for the event. That undo happens a single time, so
// the second firing of End adds nothing.
TEST_F(ActionTest, UntilUndoesTheActionWhenTheEventNextFires) {
    run(ActionDecorators::Until(Noted("on"), event("End")));
    run(fire(event("End")));
    run(fire(event("End")));
    EXPECT_THAT(*notes, ElementsAre("on", "undo on"));
}

/// Runs for the events whose source is the given entity.
class Bound : public Note, public IEventFiredCommand {
public:
    Bound(std::shared_ptr<std::vector<std::string>> notes, std::string text, EntityPtr source, bool repeatable,
          const MatchPtr& match)
        : Note(std::move(notes), std::move(text), match), source(std::move(source)), repeatable(repeatable) {}

    // A missing context matches nothing. The source is compared as a pointer, so it has to be the
    // same entity and not merely an equal one.
    bool FiredBy(const ContextPtr& context) const override { return context && context->Source == source; }
    bool IsRepeatable() const override { return repeatable; }

private:
    EntityPtr source;
    bool repeatable;
};

// At each firing the list is searched from the front and the first action that can run is the only
// one to do so. One that is not repeatable leaves the list after it has run.
TEST_F(ActionTest, OnePerEventRunsTheFirstActionThatAnEventCanRun) {
    const auto bound = [&](const std::string& text, const EntityPtr& source, bool repeatable) -> ActionPtr {
        return std::make_shared<Bound>(notes, text, source, repeatable, match);
    };
    run(std::make_shared<RunOnePerEventConditional>(
        match, ActionList{bound("once", match->discard, false), bound("always", match->discard, true)}, "Play"));
    // The first firing uses up "once", and the other two fall to "always". The firing from the
    // playmat that follows matches neither and notes nothing.
    for (int time = 0; time < 3; ++time) run(fire(event("Play"))->WithContext(match->discard));
    run(fire(event("Play"))->WithContext(match->Playmat));
    EXPECT_THAT(*notes, ElementsAre("once", "always", "always"));

    notes->clear();
    // An action that cannot be asked whether it fits the event runs for any firing and stays in
    // the list, so the one behind it never gets its turn.
    run(std::make_shared<RunOnePerEventConditional>(
        match, ActionList{Noted("plain"), bound("behind", match->discard, true)}, "Draw"));
    run(fire(event("Draw"))->WithContext(match->discard));
    run(fire(event("Draw"))->WithContext(match->discard));
    EXPECT_THAT(*notes, ElementsAre("plain", "plain"));

    // An action listed twice leaves the list once for each time it has run.
    notes->clear();
    const ActionPtr twice = bound("twice", match->discard, false);
    run(std::make_shared<RunOnePerEventConditional>(match, ActionList{twice, twice}, "Deal"));
    // Three firings but two notes: either entry is good for one run, and the third firing finds
    // the list empty.
    for (int time = 0; time < 3; ++time) run(fire(event("Deal"))->WithContext(match->discard));
    EXPECT_THAT(*notes, ElementsAre("twice", "twice"));
}

/// An effect that fails when told to.
class Effect : public Note {
public:
    Effect(std::shared_ptr<std::vector<std::string>> notes, bool fails, const MatchPtr& match)
        : Note(std::move(notes), "effect", match), fails(fails) {}

    // Passes on the steps of Note before it sets the result. Succeeded is written last, once the
    // effect has run, and that is when a cost can rely on it.
    Steps execute() override {
        Steps noted = Note::execute();
        while (noted.MoveNext()) co_yield noted.Current();
        Succeeded = !fails;
    }

private:
    bool fails;
};

/// A cost that notes its payment.
class Paid : public CheckPredicate {
public:
    Paid(std::shared_ptr<std::vector<std::string>> notes, std::string name, bool payable, const MatchPtr& match)
        : CheckPredicate([payable](const ContextPtr&) { return payable; }, match),
          notes(std::move(notes)),
          name(std::move(name)) {}

    // The co_return makes this a coroutine without steps, so the payment is noted when the thread
    // draws it and not when execute is called.
    Steps execute() override {
        notes->push_back("pay " + name);
        co_return;
    }

private:
    std::shared_ptr<std::vector<std::string>> notes;
    std::string name;
};

// The order is check, effect, payment: a cost that cannot be paid stops the effect from running at
// all, and an effect that failed is not paid for.
TEST_F(ActionTest, CostsArePaidAfterASucceededEffectAndOnlyWhenTheyCanBe) {
    const auto cost = [&](const std::string& name, bool payable) -> CostPtr {
        return std::make_shared<Paid>(notes, name, payable, match);
    };
    const auto effect = [&](bool fails) -> ActionPtr { return std::make_shared<Effect>(notes, fails, match); };
    struct Row {
        std::string name;
        ActionPtr action;
        std::vector<std::string> expected;
    };
    // Costs joined by Then need both to be payable, so b alone stops the effect. For AnyCostAction
    // one payable cost is enough, and the row expects both of its costs to be paid after that.
    // With an empty list, any has nothing payable and refuses, while all has nothing that stands
    // in the way and lets the effect run.
    const std::vector<Row> rows = {
        {"payable", ActionDecorators::WithCost(effect(false), cost("a", true), match), {"effect", "pay a"}},
        {"unpayable", ActionDecorators::WithCost(effect(false), cost("a", false), match), {}},
        {"failed", ActionDecorators::WithCost(effect(true), cost("a", true), match), {"effect"}},
        {"then",
         ActionDecorators::WithCost(effect(false), cost("a", true)->Then(cost("b", true)), match),
         {"effect", "pay a", "pay b"}},
        {"then unpayable",
         ActionDecorators::WithCost(effect(false), cost("a", true)->Then(cost("b", false)), match),
         {}},
        {"any",
         ActionDecorators::WithCost(
             effect(false),
             std::make_shared<AnyCostAction>(match, std::vector<CostPtr>{cost("a", false), cost("b", true)}), match),
         {"effect", "pay a", "pay b"}},
        {"any of none",
         ActionDecorators::WithCost(effect(false), std::make_shared<AnyCostAction>(match, std::vector<CostPtr>{}),
                                    match),
         {}},
        {"all of none",
         ActionDecorators::WithCost(effect(false), std::make_shared<CompositeCostAction>(match, std::vector<CostPtr>{}),
                                    match),
         {"effect"}},
    };
    for (const Row& row : rows) {
        // Cleared in place, because the actions of the table were made beforehand and hold this
        // same list.
        notes->clear();
        run(row.action);
        EXPECT_EQ(*notes, row.expected) << row.name;
    }
}

// These texts are compared as a whole, so a change to a name, to the order of the fields or to the
// spacing shows up here before it reaches a peer or a log.
TEST_F(ActionTest, TheTextAndWireFormsThatPeersAndLogsRead) {
    const core::EntityID ability = core::EntityID::New(), source = core::EntityID::New(), card = core::EntityID::New();
    const data::OpponentReaction reaction(ability, source, 3, card);
    const std::string account = match->players[1]->AccountID.ToString();
    // Written out by hand, with the keys just as they are sent: the first three begin with a small
    // letter and Card with a capital, and the amount is a bare number.
    const std::string reactionJson = "{\"ability\":\"" + ability.ToString() + "\",\"source\":\"" + source.ToString() +
                                     "\",\"amount\":3,\"Card\":\"" + card.ToString() + "\"}";
    const struct {
        const char* name;
        std::string written, expected;
    } rows[] = {
        {"a reaction's text", reaction.ToString(), "[OpponentReaction ability=" + ability.ToString() + "]"},
        {"a reaction on the wire", net::JSON::ToJSON(reaction), reactionJson},
        {"a wait for one answer", std::make_shared<WaitForResponseAction>(match->players[1], 12, match)->ToString(),
         "[WaitForResponseAction] PlayerEntity " + account + ", Counter 12"},
        {"a wait among others", std::make_shared<ParallelResponseAction>(match->players[1], 7, match)->ToString(),
         "[ParallelResponseAction] PlayerEntity " + account + ", Counter 7"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.written, row.expected) << row.name;

    // Reads the text written by hand and not the output of ToJSON, so that a mistake shared by
    // writer and reader cannot cancel itself out.
    const auto read = net::JSON::TryDeserialize<data::OpponentReaction>(reactionJson);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Ability, ability);
    EXPECT_EQ(read->Source, source);
    EXPECT_EQ(read->Amount, 3);
    EXPECT_EQ(read->Card, card);
}

}  // namespace
}  // namespace kvr::rules
