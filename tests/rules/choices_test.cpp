/*
 * Drives offers of a choice through a match and checks their counters, timers, saved copies and
 * answers. An Asking action runs on the main thread, sends an offer and pauses; an answer resumes
 * it and lands in its answers. That answer comes from Write, from a candidate's SendResponse or,
 * for an automated player, from a routine that moves on only while the test steps time. A Recorder
 * put into the router diverts messages by name, so that a test sees them in place of their usual
 * handler. Reading the sent messages or the log also empties them, so each check covers only what
 * came since the last.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "app/saves/save_data.h"
#include "data/attributes/rv_attributes.h"
#include "net/json/json.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/ai/ai_choices.h"
#include "rules/base/ai_choice_context.h"
#include "rules/base/message_action.h"
#include "rules/base/message_router.h"
#include "rules/base/wait_markers.h"
#include "rules/reactions/action_decorators.h"
#include "support/core/thrown.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::RulesTest;
using kvr::testing::TestMatch;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

/// Takes every entry of the log, and answers how many were failures, not warnings, with that text.
int failuresLogged(std::string_view text) {
    // Taking empties the log, entries with other texts included, so a second call answers 0 until
    // something new is logged. Check one text per failure.
    const auto entries = testing::Logged::TakeAll();
    return static_cast<int>(std::ranges::count_if(entries, [&](const engine::LogEntry& entry) {
        const bool failure = entry.type == engine::LogType::Exception || entry.type == engine::LogType::Error;
        return failure && entry.text.find(text) != std::string::npos;
    }));
}

/// Keeps what comes under its name, in the order of arrival among the dispatches.
class Recorder : public MessageRouter {
public:
    // The log is held by reference and belongs to the test, which has to keep it alive for as long
    // as messages can be routed here.
    Recorder(const MatchPtr& match, std::vector<std::string>& log) : MessageRouter(match), log(log) {}

protected:
    bool handle(const net::Payload& response, const std::optional<std::string>& name,
                const std::optional<core::AccountID>&) override {
        // The account that wrote the message is ignored, and a message without a name is noted as
        // "routed: " with nothing after it.
        log.push_back("routed: " + name.value_or(""));
        kept.push_back(response);
        return true;
    }

public:
    // Shared with the test's dispatcher where one is set, so a single list shows whether a message
    // was routed before or after another was sent.
    std::vector<std::string>& log;
    std::vector<net::Payload> kept;
};

/// Answers whatever it reads after the thread has moved past each of its offers.
class Asking : public Action {
public:
    Asking(std::vector<std::shared_ptr<net::SelectionMessage>> offers, std::shared_ptr<PlayerEntity> player,
           const MatchPtr& match)
        : Action(match), offers(std::move(offers)), player(std::move(player)) {}

    // Offers go out one at a time: the coroutine stays at the yield until the current one is
    // answered, so the second offer is not sent while the first still waits.
    Steps execute() override {
        for (std::size_t index = 0; index < offers.size(); ++index) {
            // No temporary of the yield may hold the match, or the paused match would hold itself.
            ActionPtr send = ActionDecorators::SendTo(offers[index], Match(), player, true, false);
            co_yield send;
            // The counter is read only after the yield, because an offer made without one receives
            // it while it is being sent. The place in answers therefore matches the place in
            // offers.
            answers.push_back(OwnMatch().GetSelectionResponse(offers[index]->Counter));
        }
    }

    std::vector<std::shared_ptr<net::SelectionMessage>> offers;
    std::shared_ptr<PlayerEntity> player;
    std::vector<net::Payload> answers;
};

class ChoiceTest : public RulesTest {
public:
    std::shared_ptr<Asking> ask(std::shared_ptr<net::SelectionMessage> offer, int seat) {
        auto asking = std::make_shared<Asking>(std::vector{std::move(offer)}, match->players.at(seat), match);
        // The run goes as far as the pause for the answer, so the offer has been sent and has its
        // counter when this returns. The caller keeps the action to look at its answers later.
        match->Run(Match::MAIN_THREAD, asking);
        return asking;
    }
    std::shared_ptr<net::SelectionWithTargetsRequired> targets(const std::vector<core::EntityID>& valid, int number) {
        auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
        auto step = std::make_shared<net::EntityListTargetInformation>();
        step->ValidTargets = valid;
        step->NumberToSelect = number;
        // One entity with one step, so the answer is expected to hold exactly one response. The
        // key is the playmat of the fixture's own match, even where the offer is then made in an
        // automated match; the tests there look only at the drawn targets.
        offer->TargetMap.insert_or_assign(match->Playmat->EntityID, net::TargetInformations{step});
        return offer;
    }
    std::vector<core::EntityID> cards(int count) {
        std::vector<core::EntityID> ids;
        // The ids are fresh and belong to no entity, which is enough for offers that only pass ids
        // along.
        for (int index = 0; index < count; ++index) ids.push_back(core::EntityID::New());
        return ids;
    }
};

TEST_F(ChoiceTest, AnOfferGetsTheNextCounterUnlessItHasOneAndWaitsForItsAnswer) {
    auto preset = std::make_shared<net::CustomChoiceRequired>();
    // The counter is set beforehand, far from the 1 that the first offer of the match receives, so
    // a renumbered offer would show.
    preset->Counter = 40;
    const auto asking = std::make_shared<Asking>(
        std::vector<std::shared_ptr<net::SelectionMessage>>{std::make_shared<net::CustomChoiceRequired>(), preset},
        match->players[0], match);
    match->Run(Match::MAIN_THREAD, asking);
    EXPECT_EQ(asking->offers[0]->Counter, 1);
    EXPECT_EQ(asking->offers[0]->gameID, match->GameID);
    // Only the first offer is out, although the action holds two: the thread waits for counter 1.
    EXPECT_THAT(Sent(), ElementsAre("0: CustomChoiceRequired"));
    match->Write(net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 1, 1)),
                 match->players[0]->AccountID);
    // The answer to counter 1 let the action go on to its second offer, which waits under its own
    // 40 and not under 2.
    EXPECT_TRUE(match->HasPendingResponse(40));
    // An answer written without an account is accepted too; the counter alone leads it to the
    // waiting offer.
    match->Write(net::Payload(std::make_shared<net::GameCustomChoice>(match->GameID, 0, 40)), std::nullopt);
    ASSERT_EQ(asking->answers.size(), 2);
    EXPECT_EQ(asking->answers[0].As<net::GameCustomChoice>()->Selection, 1);
    EXPECT_EQ(asking->answers[1].As<net::GameCustomChoice>()->Selection, 0);
}

TEST_F(ChoiceTest, ATimedOfferToAPersonWritesOneTimerBeforeItIsSent) {
    std::vector<std::string> log;
    match->Run(Match::MAIN_THREAD, Noted("start"));
    auto recorder = std::make_shared<Recorder>(match, log);
    // Installed under the timer's name, so the written timer can be inspected here.
    match->GetMessageRouter()->InstallSubrouter("SetTimer", recorder);
    // Replaces the recording of sent messages, because the order between routing and sending can
    // be seen only in one common log.
    match->SetMessageDispatcher([&](const auto&, const MessagePtr&) { log.push_back("sent"); });
    match->UseTimers = true;
    ask(std::make_shared<net::CustomChoiceRequired>(), 0);
    // The timer comes first and comes once; a second one or a later one would change this list.
    EXPECT_THAT(log, ElementsAre("routed: SetTimer", "sent"));
    const auto timer = recorder->kept.at(0).As<net::SetTimer>();
    EXPECT_EQ(timer->Wait, 60);
    EXPECT_EQ(timer->AccountID, match->players[0]->AccountID);

    log.clear();
    // Three cases that write no timer while the offer still goes out: one that is sent without
    // waiting, one that goes to everybody, and one made with timers switched off. Each adds "sent"
    // and nothing else.
    match->Run(Match::MAIN_THREAD, ActionDecorators::SendTo(std::make_shared<net::CustomChoiceRequired>(), match,
                                                            match->players[0], false, false));
    match->Run(Match::MAIN_THREAD,
               ActionDecorators::Send(std::make_shared<net::CustomChoiceRequired>(), match, true, false));
    match->UseTimers = false;
    ask(std::make_shared<net::CustomChoiceRequired>(), 1);
    EXPECT_THAT(log, ElementsAre("sent", "sent", "sent"));
}

TEST_F(ChoiceTest, AMessageToAllIsKeptForEveryPersonButAFullStateForNone) {
    match->SetSaveData(std::make_shared<app::SaveData>(*match->GameID, nullptr, match->players[0]->AccountID,
                                                       match->HumanAccountIDs, 0, 0,
                                                       std::vector<app::PlayerInfoSaveData>{}, "", "Solo"));
    // Both messages go to everybody, and the order matters little: of the two, only this one may
    // end up in the saved display actions.
    match->Run(Match::MAIN_THREAD, ActionDecorators::Send(std::make_shared<net::PostMulligan>(), match, true, false));
    match->Run(Match::MAIN_THREAD,
               ActionDecorators::Send(std::make_shared<net::SerializedGameState>(), match, true, false));
    EXPECT_THAT(Sent(), ElementsAre("all: PostMulligan", "all: SerializedGameState"));
    for (const core::AccountID& account : match->HumanAccountIDs) {
        // The count is 1 and not 2 for each person, since the full state was delivered but left
        // out.
        EXPECT_EQ(match->SaveData->playerStates.at(account).displayActions.size(), 1);
    }

    // To one person a full state is delivered and not kept; to an account that plays no part in the match nothing
    // is delivered, of either kind.
    const core::AccountID person = match->HumanAccountIDs.front();
    // The full state is wrapped in a sequence message here. That the count stays at 1 below shows
    // that the wrapping is looked through before deciding what to keep.
    match->DispatchMessage(
        person, std::make_shared<net::SequenceMessage>(std::nullopt, std::make_shared<net::SerializedGameState>()));
    EXPECT_THAT(Sent(), ElementsAre("0: SerializedGameState"));
    EXPECT_EQ(match->SaveData->playerStates.at(person).displayActions.size(), 1);
    for (const MessagePtr& message : {MessagePtr(std::make_shared<net::PostMulligan>()),
                                      MessagePtr(std::make_shared<net::SequenceMessage>(
                                          std::nullopt, std::make_shared<net::SerializedGameState>()))}) {
        // A new id matches no player. The full state is tried as well as the plain message,
        // because it skips the keeping and must still be refused and logged once.
        match->DispatchMessage(core::AccountID::New(), message);
        EXPECT_EQ(testing::Logged::Take("No player of the match"), 1);
        EXPECT_THAT(Sent(), IsEmpty());
    }
}

TEST_F(ChoiceTest, NothingButOffersGoesToAnAutomatedPlayer) {
    const auto automated = TestMatch::Create(3, false, true);
    Record(automated);
    // The thread is asked to wait as for an offer, yet the message never reaches the dispatcher,
    // since it offers no choice and its addressee is automated.
    automated->Run(Match::MAIN_THREAD, ActionDecorators::SendTo(std::make_shared<net::PostMulligan>(), automated,
                                                                automated->players[1], true, false));
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ChoiceTest, AnAutomatedPlayerAnswersOnlyOnceTheThreadWaitsAndPicksDistinctTargets) {
    const auto automated = TestMatch::Create(3, false, true);
    struct Row {
        int valid;
        int wanted;
        std::size_t drawn;
    };
    // The number drawn is the wanted number held between 0 and the number of valid targets: 3 of 5
    // gives 3, 4 of 2 gives both, and -1 of 3 gives an empty list instead of a failure.
    for (const Row& row : {Row{5, 3, 3}, Row{2, 4, 2}, Row{3, -1, 0}}) {
        const std::vector<core::EntityID> valid = cards(row.valid);
        auto asking =
            std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{targets(valid, row.wanted)},
                                     automated->players[1], automated);
        automated->Run(Match::MAIN_THREAD, asking);
        // Running the action does not answer it. The answer comes only when time is stepped, after
        // the thread has begun to wait; an earlier one would have nothing to answer.
        EXPECT_TRUE(asking->answers.empty());
        EXPECT_TRUE(StepUntil([&] { return !asking->answers.empty(); }, 1));
        const auto answer = asking->answers.at(0).As<net::SelectionWithTargets>();
        ASSERT_TRUE(answer && answer->Selection);
        const auto& chosen =
            std::dynamic_pointer_cast<net::EntityListTargetResponse>(answer->Selection->TargetResponses.at(0))
                ->EntityList;
        EXPECT_EQ(chosen.size(), row.drawn);
        // A set drops duplicates, so an equal size means that no target was drawn twice.
        EXPECT_EQ(std::set(chosen.begin(), chosen.end()).size(), row.drawn);
        for (const auto& id : chosen) EXPECT_TRUE(std::ranges::find(valid, id) != valid.end());
    }

    // A number is drawn from 0 to the amount, both included.
    for (const int amount : {0, 2}) {
        std::set<int> drawn;
        // A single draw could not show the range, so the draws are gathered in a set: 24 of them
        // for amount 2 have to yield 0, 1 and 2, and for amount 0 nothing but 0.
        for (int ask = 0; ask < 24; ++ask) {
            auto number = std::make_shared<net::IntChoiceRequired>();
            number->Amount = amount;
            auto asking = std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{number},
                                                   automated->players[1], automated);
            automated->Run(Match::MAIN_THREAD, asking);
            ASSERT_TRUE(StepUntil([&] { return !asking->answers.empty(); }, 1));
            drawn.insert(asking->answers.at(0).As<net::GameCustomChoice>()->Selection);
        }
        std::set<int> all;
        for (int value = 0; value <= amount; ++value) all.insert(value);
        // Equality checks both ends at once: a missing upper bound leaves the set too small, and a
        // value past the amount makes it too large.
        EXPECT_EQ(drawn, all) << "amount " << amount;
    }
}

TEST_F(ChoiceTest, AnAutomatedPlayerAnswersANumberUpToMinusOneWithNoughtAndFailsBelowThat) {
    // The border lies between -1 and -2: -1 is still answered with 0, while -2 gets no answer. The
    // smallest int stands for the far end, where arithmetic on the amount could overflow and pass
    // for a valid range.
    const struct {
        int amount;
        std::optional<int> answer;
    } rows[] = {{-1, 0}, {-2, std::nullopt}, {std::numeric_limits<int>::min(), std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.amount);
        // Each row has its own match, because a failed choice stays outstanding and would
        // otherwise be carried into the next row.
        const auto automated = TestMatch::Create(3, false, true);
        auto number = std::make_shared<net::IntChoiceRequired>();
        number->Amount = row.amount;
        auto asking = std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{number},
                                               automated->players[1], automated);
        automated->Run(Match::MAIN_THREAD, asking);
        // A fixed time is stepped instead of waiting for an answer, since two of the three rows
        // expect none.
        StepFor(1);
        EXPECT_EQ(asking->answers.empty(), !row.answer.has_value());
        if (row.answer) {
            EXPECT_EQ(asking->answers.at(0).As<net::GameCustomChoice>()->Selection, *row.answer);
        } else {
            // One entry and no more: the routine fails once and does not try again on later steps.
            EXPECT_EQ(failuresLogged("Cannot answer a choice of a number up to"), 1);
            EXPECT_TRUE(automated->HasPendingResponse(number->Counter)) << "the choice still waits";
        }
    }
}

TEST_F(ChoiceTest, AnAutomatedPlayerAnswersAnOfferWithoutEntitiesOrStepsAndDrawsAButtonStep) {
    const auto automated = TestMatch::Create(3, false, true);
    const auto answerTo = [&](const std::shared_ptr<net::SelectionWithTargetsRequired>& offer) {
        auto asking = std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{offer},
                                               automated->players[1], automated);
        automated->Run(Match::MAIN_THREAD, asking);
        EXPECT_TRUE(StepUntil([&] { return !asking->answers.empty(); }, 1));
        // Answers null when nothing came, so the caller's assertion fails with a clear message
        // instead of an exception from an empty vector.
        return asking->answers.empty() ? nullptr : asking->answers[0].As<net::SelectionWithTargets>();
    };
    const auto none = answerTo(std::make_shared<net::SelectionWithTargetsRequired>());
    ASSERT_TRUE(none);
    // With no entity to choose, an answer is still sent so that the thread can go on; it just
    // carries no selection.
    EXPECT_FALSE(none->Selection);

    const core::EntityID entity = core::EntityID::New();
    auto bare = std::make_shared<net::SelectionWithTargetsRequired>();
    // The entity is offered, but its list of steps is empty.
    bare->TargetMap.insert_or_assign(entity, net::TargetInformations{});
    const auto stepless = answerTo(bare);
    ASSERT_TRUE(stepless && stepless->Selection);
    EXPECT_EQ(stepless->Selection->EntityID, entity);
    // An entity without steps still gets one response, an empty entity list, not an empty list of
    // responses.
    ASSERT_EQ(stepless->Selection->TargetResponses.size(), 1);
    const auto list =
        std::dynamic_pointer_cast<net::EntityListTargetResponse>(stepless->Selection->TargetResponses.front());
    ASSERT_TRUE(list);
    EXPECT_THAT(list->EntityList, IsEmpty());

    // Gathers the buttons over 16 offers. The answer is an index counted from 0, so three buttons
    // give 0, 1 and 2; a 3 would be past the last button.
    std::set<int> pressed;
    for (int ask = 0; ask < 16; ++ask) {
        auto step = std::make_shared<net::CustomChoiceTargetInformation>();
        step->Choices = {core::LocalizableText::Empty(), core::LocalizableText::Empty(),
                         core::LocalizableText::Empty()};
        auto buttons = std::make_shared<net::SelectionWithTargetsRequired>();
        buttons->TargetMap.insert_or_assign(entity, net::TargetInformations{step});
        const auto answer = answerTo(buttons);
        ASSERT_TRUE(answer && answer->Selection && answer->Selection->TargetResponses.size() == 1);
        const auto number =
            std::dynamic_pointer_cast<net::IntTargetResponse>(answer->Selection->TargetResponses.front());
        ASSERT_TRUE(number);
        pressed.insert(number->Amount);
    }
    EXPECT_EQ(pressed, (std::set<int>{0, 1, 2}));
}

/// An automated player that does something of its own before it answers.
class Hesitant : public PlayerEntity {
public:
    using PlayerEntity::PlayerEntity;
    // The returned action runs on the match's thread before the automated answer is given; the
    // offer itself is not looked at.
    ActionPtr GetPlayerPreAIDecisionAction(const std::shared_ptr<net::SelectionMessage>&) override {
        return std::make_shared<testing::Note>(notes, "hesitated", Match());
    }
    // Held by a shared pointer because the note action receives it as well and writes to the same
    // list.
    std::shared_ptr<std::vector<std::string>> notes = std::make_shared<std::vector<std::string>>();
};

TEST_F(ChoiceTest, AnAutomatedPlayerRunsItsOwnStepBeforeItAnswers) {
    const auto automated = TestMatch::Create(3, false, true);
    const auto hesitant = Entity::Make<Hesitant>(automated, core::AccountID::New(), "Hesitant");
    // The player is made by hand and joins the automated ones through this attribute; its class
    // alone does not mark it.
    hesitant->SetAttribute(data::RVAttributes::IsAIPlayer, true);
    auto offer = std::make_shared<net::CustomChoiceRequired>();
    offer->Buttons = {core::LocalizableText::Empty()};
    auto asking =
        std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{offer}, hesitant, automated);
    automated->Run(Match::MAIN_THREAD, asking);
    // The player's own step is done within the run, while the answer needs time to be stepped.
    // This order is what the test is about.
    EXPECT_THAT(*hesitant->notes, ElementsAre("hesitated"));
    EXPECT_TRUE(asking->answers.empty());
    EXPECT_TRUE(StepUntil([&] { return !asking->answers.empty(); }, 1));
}

TEST_F(ChoiceTest, AMessageToOneIsKeptForThatPersonAloneAndTheLastOfferForItsAddresseeAlone) {
    const auto automated = TestMatch::Create(3, false, true);
    Record(automated);
    const core::AccountID person = automated->players[0]->AccountID, machine = automated->players[1]->AccountID;
    // Both accounts are listed as people, so a saved state exists for the automated one as well.
    // Its empty list below then comes from a decision not to keep the message, not from a missing
    // state.
    automated->SetSaveData(std::make_shared<app::SaveData>(*automated->GameID, nullptr, person,
                                                           std::vector{person, machine}, 0, 0,
                                                           std::vector<app::PlayerInfoSaveData>{}, "", "Solo"));
    automated->DispatchMessage(person, std::make_shared<net::PostMulligan>());
    automated->DispatchMessage(machine, std::make_shared<net::PostMulligan>());
    EXPECT_EQ(automated->SaveData->playerStates.at(person).displayActions.size(), 1);
    EXPECT_THAT(automated->SaveData->playerStates.at(machine).displayActions, IsEmpty());

    const auto first = std::make_shared<net::CustomChoiceRequired>();
    const auto second = std::make_shared<net::CustomChoiceRequired>();
    // The offers come wrapped in sequence messages, but what the match remembers is the offer
    // inside, compared below by pointer.
    automated->DispatchMessage(person, std::make_shared<net::SequenceMessage>(std::nullopt, first));
    automated->DispatchMessage(machine, std::make_shared<net::SequenceMessage>(std::nullopt, second));
    EXPECT_EQ(automated->LastSelectionMessage, second);
    // The second offer replaces the first even though they went to different accounts: the map
    // holds one entry, that of the latest addressee, and does not gather one per account.
    ASSERT_EQ(automated->LastSelectionMessageV2.size(), 1);
    EXPECT_EQ(automated->LastSelectionMessageV2.at(machine), second);
    // Empties the record of sent messages; the deliveries are not compared in this test.
    Sent();
}

TEST_F(ChoiceTest, AnAutomatedAnswerWaitsForItsCounterUntilTheThreadPausesOnItAgain) {
    const auto automated = TestMatch::Create(3, false, true);
    auto offer = std::make_shared<net::CustomChoiceRequired>();
    offer->Buttons = {core::LocalizableText::Empty()};
    auto asking = std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{offer},
                                           automated->players[1], automated);
    automated->Run(Match::MAIN_THREAD, asking);
    // Ends the wait while the automated answer is already under way, so its counter is no longer
    // outstanding when the routine next looks.
    automated->Resign();
    StepFor(0.1F);
    EXPECT_FALSE(automated->HasPendingResponse(offer->Counter));
    // The same counter is waited for again, later: the routine that was started for it is still polling.
    automated->Run(Match::MAIN_THREAD,
                   std::make_shared<ChainedAction>(automated, ActionList{std::make_shared<WaitForResponseAction>(
                                                                  automated->players[1], offer->Counter, automated)}));
    StepFor(0.5F);
    EXPECT_FALSE(automated->HasPendingResponse(offer->Counter));
    // The second wait is over, although the offer was not sent again and nothing was written by
    // the test.
    EXPECT_TRUE(automated->GetThread(Match::MAIN_THREAD).IsIdle());
    const auto answer = automated->GetSelectionResponse(offer->Counter).As<net::GameCustomChoice>();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Counter, offer->Counter);
    // Reading an answer removes it: the first call above returned it, and the same counter now
    // yields nothing.
    EXPECT_FALSE(automated->GetSelectionResponse(offer->Counter));
    // The answer went to the later wait. The action that made the offer was dropped by the
    // resignation and does not resume.
    EXPECT_TRUE(asking->answers.empty());
}

TEST_F(ChoiceTest, AnAutomatedAnswerEndsWithItsDisposedMatch) {
    const auto automated = TestMatch::Create(3, false, true);
    auto offer = std::make_shared<net::CustomChoiceRequired>();
    offer->Buttons = {core::LocalizableText::Empty()};
    auto asking = std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{offer},
                                           automated->players[1], automated);
    automated->Run(Match::MAIN_THREAD, asking);
    // The time stepped while this is set gives the routine the chance to notice it and stop for
    // good.
    automated->MatchDisposed = true;
    StepFor(0.1F);
    // Were it still polling, it would answer the offer that is outstanding all along.
    automated->MatchDisposed = false;
    // Longer than an answer took in the test before, where the same time was enough for a polling
    // routine.
    StepFor(0.5F);
    EXPECT_TRUE(automated->HasPendingResponse(offer->Counter));
    EXPECT_TRUE(asking->answers.empty());
}

TEST_F(ChoiceTest, ACheckedAutomatedAnswerIsNotSentForAnOfferAnsweredOrNeverMadeButAnUncheckedOneIs) {
    const auto answered = targets(cards(2), 1);
    const auto asking = ask(answered, 0);
    // The seat belongs to a person, so no routine answers here and the candidate's answer is the
    // only one. The context ties the candidate to the match and to the offer.
    AIChoiceSelectionWithTargets first(nullptr, std::make_shared<AIChoiceContext>(match, answered), 0);
    first.DefaultTarget();
    first.SendResponse();
    // Makes sure the offer really is answered, as the rest of the test depends on its counter no
    // longer being outstanding.
    ASSERT_EQ(asking->answers.size(), 1);

    // From here on whatever is written under the answers' names is only kept.
    std::vector<std::string> log;
    const auto recorder = std::make_shared<Recorder>(match, log);
    for (const net::Payload& kind : {net::Payload(std::make_shared<net::SelectionWithTargets>()),
                                     net::Payload(std::make_shared<net::GameCustomChoice>())}) {
        // The name is taken from the type of the payload, so it agrees with the one under which
        // the answers are routed.
        match->GetMessageRouter()->InstallSubrouter(kind.Get().type->name, recorder);
    }
    // Whether a candidate sent anything is read from the log, which is emptied first so that an
    // earlier send does not count.
    const auto sends = [&](AIChoice& candidate) {
        log.clear();
        candidate.SendResponse();
        return !log.empty();
    };
    const auto unasked = targets(cards(1), 1);
    // A counter well past the one in use, so that no offer of this match has it.
    unasked->Counter = answered->Counter + 100;
    for (const auto& offer : {answered, unasked}) {
        SCOPED_TRACE(offer == answered ? "answered" : "never made");
        const auto context = std::make_shared<AIChoiceContext>(match, offer);
        AIChoiceSelectionWithTargets targeted(nullptr, context, 0);
        targeted.DefaultTarget();
        // The three kinds with targets first look whether their offer is outstanding, and it is
        // not in either round.
        EXPECT_FALSE(sends(targeted));
        AIChoiceSelectionWithTargetsCustomChoice button(nullptr, context, 0);
        button.SetTarget(0);
        EXPECT_FALSE(sends(button));
        AIChoiceSelectionWithTargetsAndSubtargets pair(nullptr, context, 0);
        pair.DefaultTarget();
        EXPECT_FALSE(sends(pair));
        AIChoiceEntityGrouping grouping(nullptr, context, 0);
        grouping.SetTarget({});
        // The grouping does not look, so its answer goes out in both rounds, even with an empty
        // target.
        EXPECT_TRUE(sends(grouping));
    }
    auto buttons = std::make_shared<net::CustomChoiceRequired>();
    // Borrows the counter that has been answered already, so a candidate that checked would stay
    // silent here.
    buttons->Counter = answered->Counter;
    AIChoiceCustom custom(nullptr, std::make_shared<AIChoiceContext>(match, buttons), 0);
    EXPECT_TRUE(sends(custom));
}

TEST_F(ChoiceTest, ACandidateSendsTheAnswerOfItsKindEvenWithoutAChoiceAndAnUncheckedOneFailsWithoutAnOffer) {
    const auto offer = targets(cards(2), 1);
    // The offer is made but never truly answered: the recorder installed below diverts the
    // answers, so the counter stays outstanding and every checking candidate in the table can send
    // for the same offer.
    ask(offer, 0);
    std::vector<std::string> log;
    const auto recorder = std::make_shared<Recorder>(match, log);
    match->GetMessageRouter()->InstallSubrouter("SelectionWithTargets", recorder);
    const auto strike = Entity::Make<testing::StrikeAbility>(match, match->players[0], EntityList{});
    // The quotation marks are part of this string, while those around the target and subtarget ids
    // stand in the literals below.
    const std::string ability = "\"" + strike->EntityID.ToString() + "\"";
    const core::EntityID target = core::EntityID::New(), subtarget = core::EntityID::New();
    const auto context = std::make_shared<AIChoiceContext>(match, offer);
    const auto sentSelection = [&](AIChoice& candidate) {
        recorder->kept.clear();
        candidate.SendResponse();
        // Anything but exactly one answer becomes a text such as "sent 0", which no expected
        // selection can equal and which the last part of the test uses to see that nothing went
        // out.
        if (recorder->kept.size() != 1) return "sent " + std::to_string(recorder->kept.size());
        return engine::Value::FromJson(net::JSON::ToJSON(recorder->kept.front()))["value"]["selection"].ToJson();
    };
    AIChoiceSelectionWithTargets targeted(strike, context, 0);
    AIChoiceSelectionWithTargetsCustomChoice button(strike, context, 0);
    AIChoiceSelectionWithTargetsAndSubtargets pair(strike, context, 0);
    AIChoiceSelectionWithTargetsAndSubtargets chosenPair(strike, context, 0);
    chosenPair.SetTarget(target, subtarget);
    AIChoiceEntityGrouping grouping(strike, context, 0);
    // Without a choice the kinds differ. Targets and button name the ability and give no
    // responses; the pair names no entity and gives an empty list; the grouping names the ability
    // and gives a single null. A chosen pair names the target as the entity and puts the subtarget
    // into the list.
    const struct {
        const char* name;
        AIChoice& candidate;
        std::string selection;
    } rows[] = {
        {"targets without a choice", targeted, R"({"entityID":)" + ability + R"(,"targetResponses":[]})"},
        {"a button without a choice", button, R"({"entityID":)" + ability + R"(,"targetResponses":[]})"},
        {"a pair without a choice", pair,
         R"({"targetResponses":[{"entityList":[],"name":"EntityListTargetResponse"}]})"},
        {"a pair", chosenPair,
         R"({"entityID":")" + target.ToString() + R"(","targetResponses":[{"entityList":[")" + subtarget.ToString() +
             R"("],"name":"EntityListTargetResponse"}]})"},
        {"a grouping without a choice", grouping, R"({"entityID":)" + ability + R"(,"targetResponses":[null]})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The expected text is parsed and written again, so spacing and layout cannot make two
        // equal values differ.
        EXPECT_EQ(sentSelection(row.candidate), engine::Value::FromJson(row.selection).ToJson());
    }

    // Made for no offer, the kinds that check send nothing, and those that do not fail.
    const auto none = std::make_shared<AIChoiceContext>(match, nullptr);
    AIChoiceSelectionWithTargets noTargets(strike, none, 0);
    AIChoiceSelectionWithTargetsCustomChoice noButton(strike, none, 0);
    AIChoiceSelectionWithTargetsAndSubtargets noPair(strike, none, 0);
    for (AIChoice* checked : std::initializer_list<AIChoice*>{&noTargets, &noButton, &noPair}) {
        EXPECT_EQ(sentSelection(*checked), "sent 0");
    }
    AIChoiceEntityGrouping noGrouping(strike, none, 0);
    AIChoiceCustom noCustom(strike, none, 0);
    // These two do not check for an outstanding offer, so they get as far as building the answer
    // and throw there. The exception reaches the caller directly, unlike a failure in the
    // automated routine, which is logged.
    for (AIChoice* unchecked : std::initializer_list<AIChoice*>{&noGrouping, &noCustom}) {
        EXPECT_THAT([&] { unchecked->SendResponse(); },
                    testing::Fails<engine::InvalidOperationException>("The candidate has no offer to answer"));
    }
}

TEST_F(ChoiceTest, AnAutomatedAnswerToAnUnknownStepFails) {
    const auto automated = TestMatch::Create(3, false, true);
    auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
    // A step of a kind for which the automated player has no way to answer.
    offer->TargetMap.insert_or_assign(core::EntityID::New(),
                                      net::TargetInformations{std::make_shared<net::XTargetInformation>()});
    automated->Run(Match::MAIN_THREAD,
                   std::make_shared<Asking>(std::vector<std::shared_ptr<net::SelectionMessage>>{offer},
                                            automated->players[1], automated));
    StepFor(0.1F);
    EXPECT_EQ(failuresLogged("Cannot answer a step of the kind XTargetInformation"), 1);
    // Nothing is sent in place of the failed answer, so the offer stays outstanding and can still
    // be answered by other means.
    EXPECT_TRUE(automated->HasPendingResponse(offer->Counter));
}

}  // namespace
}  // namespace kvr::rules
