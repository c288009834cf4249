/*
 * Plays one scripted match between a person and an automated seat and writes what it dispatches
 * and saves into a text log. The constructor hooks the match's dispatcher and save writers; Start
 * then runs Game, a coroutine that yields its actions one after another. Offers to the first seat
 * are answered from within the dispatcher by posting a write back into the match, so script and
 * answers meet only through later engine frames. The hooks hold the address of the PlayedMatch,
 * which therefore has to stay in place while the match runs. WithNumberedIDs makes such logs
 * comparable between runs.
 */
#include "support/rules/played_match.h"

#include <regex>

#include "data/attributes/rv_attributes.h"
#include "engine/routines/main_thread.h"
#include "net/json/json.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "rules/actions/control_actions.h"
#include "rules/actions/entity_actions.h"
#include "rules/actions/presentation_actions.h"
#include "rules/base/wait_markers.h"
#include "rules/context/target_pickers.h"
#include "rules/costs/costs.h"
#include "rules/reactions/action_decorators.h"
#include "rules/triggers/triggers.h"

namespace kvr::testing {

using namespace rules;
namespace RV = data::RVAttributes;

namespace {

// Serializes by the type that InstanceOf reports, so callers can pass any message by its base
// class.
std::string jsonOf(const core::KVREvent& message) {
    const engine::Instance held = engine::InstanceOf(message);
    return net::JSON::ToJSON(*held.type, held.object, false);
}

std::vector<core::LocalizableTextPtr> buttons() {
    return {std::make_shared<core::LocalizableText>("left"), std::make_shared<core::LocalizableText>("right")};
}

/// The game itself, as one action of steps.
class Game : public Action {
public:
    Game(PlayedMatch& played, const MatchPtr& match) : Action(match), played(played) {}

    Steps execute() override;

private:
    PlayedMatch& played;
};

// The reactions have to be yielded before the draws that fire their event, and the results come
// last, because they are what makes Ended true.
Steps Game::execute() {
    auto& owner = static_cast<TestMatch&>(OwnMatch());
    const auto notes = std::make_shared<std::vector<std::string>>();
    const PlayerEntityPtr person = owner.players[0];
    const PlayerEntityPtr automaton = owner.players[1];
    owner.SaveInitialState(person->AccountID, nullptr,
                           {{person->AccountID, "Ash", true, 0}, {automaton->AccountID, "Automaton", false, 1}});

    // The draws below fire newly made events named Drew, not this object, so the reactions rely on
    // events matching by more than their address. The turnEnd object, in contrast, is itself fired
    // near the end.
    const auto drew = std::make_shared<Event>("Drew");
    const auto turnEnd = std::make_shared<Event>("TurnEnd");
    ActionPtr step = ActionDecorators::When(std::make_shared<Note>(notes, "drew", Match()), drew);
    co_yield step;
    step = ActionDecorators::WhenOnce(std::make_shared<Note>(notes, "first draw", Match()),
                                      std::make_shared<Event>("Drew"));
    co_yield step;
    // The added level lasts from here until turnEnd is fired, which is after the snapshot and the
    // turn save.
    step = ActionDecorators::Until(ActionDecorators::Targeting(std::make_shared<ModifyAttribute>(RV::Level, 1, Match()),
                                                               EntityList{owner.Playmat}),
                                   turnEnd);
    co_yield step;

    for (const PlayerEntityPtr& seat : owner.players) {
        step = std::make_shared<rules::Shuffle>(seat->GetChild("DeckPile"), Match());
        co_yield step;
        // SetUp gives each deck three cards, so two draws leave one card in the deck.
        for (int card = 0; card < 2; ++card) {
            step = std::make_shared<DrawCard>(seat->GetChild("DeckPile"), seat->GetChild("HandPile"), Match());
            co_yield step;
        }
        // Fired once per seat after both of its draws, so Drew happens twice in the match, not
        // four times.
        step = ActionDecorators::Fire(std::make_shared<Event>("Drew"), Match())->WithContext(EntityPtr(seat));
        co_yield step;
    }

    const auto trigger = Entity::Make<PointTrigger>(Match(), "Trigger", person);
    trigger->MoveTo(owner.Playmat);
    // The publisher lives in the coroutine's frame and so outlasts the yield that runs its phase.
    TriggerPublisher publisher(Match());
    data::Trigger bound;
    // Binding has to come before the subscription, which dereferences what OnTriggerOf finds in
    // the bound trigger.
    trigger->InitializeTrigger(bound);
    publisher.AddSubscriber(MakeTrigger(trigger->EntityID, 1, *OnTriggerOf(bound)));
    // The person is the source of this context, and PointTrigger adds its point to the source: a
    // person without points ends up with 1.
    const auto phase = std::make_shared<Context>(person);
    step = ActionDecorators::AsAction(publisher.OnTrigger(1, phase), Match())->WithContext(phase);
    co_yield step;

    // Move names only the destination; the card comes from the pick made below. The cost changes
    // nothing and merely requires a context with a source, which the person supplies.
    const auto toDiscard = ActionDecorators::WithCost(
        std::make_shared<Move>(owner.discard, Match(), 0),
        std::make_shared<CheckPredicate>([](const ContextPtr& context) { return context->Source != nullptr; }, Match()),
        Match());
    const auto pick = std::make_shared<SelectedFrom>(person->GetChild("HandPile"), Match());
    pick->WithPrompt("pick.discard");
    step = pick->PickingFor(toDiscard)->WithContext(EntityPtr(person));
    co_yield step;

    // The actions stand in the same order as the buttons, so index 0 means left in both lists. If
    // the pick above made one offer, the person's choice here is the second one, which the
    // dispatcher leaves unanswered.
    for (const PlayerEntityPtr& seat : {automaton, person}) {
        const auto choice = std::make_shared<SelectedCustomChoice>(Match(), buttons());
        step = choice
                   ->PickingFor(std::make_shared<CustomChoiceActions>(
                       Match(), ActionList{std::make_shared<Note>(notes, "left", Match()),
                                           std::make_shared<Note>(notes, "right", Match())}))
                   ->WithContext(EntityPtr(seat));
        co_yield step;
    }

    auto together = std::make_shared<net::SetSimultaneousTimer>();
    together->TimerID = core::TimerID::New();
    together->Wait = 20;
    for (const PlayerEntityPtr& seat : owner.players) {
        auto offer = std::make_shared<net::CustomChoiceRequired>();
        offer->Buttons = buttons();
        step = ActionDecorators::SendTo(offer, Match(), seat, false, false);
        co_yield step;
        // The map shares the offer object that was just sent, so both refer to the same selection.
        together->SelectionMessageMap.insert_or_assign(seat->AccountID, offer);
    }
    // One timer covers both seats, hence it is written into the match without an account.
    owner.Write(net::Payload(together), std::nullopt);
    // The two answers may arrive apart, so the check is repeated after each wait, and the snapshot
    // is not taken while a response is pending.
    while (owner.GetThread(Match::MAIN_THREAD).HasPendingResponses()) {
        step = std::make_shared<WaitForParallelResponse>(Match());
        co_yield step;
    }

    const auto snapshot = std::make_shared<SerializeGameState>(
        owner.Playmat, std::vector{person->AccountID, automaton->AccountID}, Match());
    // The state is published before its step runs, while the turn is saved only after that step.
    played.snapshot = snapshot->GetState();
    step = snapshot;
    co_yield step;
    owner.SavePlayerTurn(person->AccountID, automaton->AccountID, played.snapshot, 1, true, true);

    step = ActionDecorators::Fire(turnEnd, Match())->WithContext(owner.Playmat);
    co_yield step;
    step = owner.GetGameResults();
    co_yield step;
}

}  // namespace

PlayedMatch::PlayedMatch(int seed, std::vector<std::string>& log)
    : match(TestMatch::Create(seed, false, true)), log(log) {
    // The match stores the dispatcher, so a strong pointer captured in it would keep the match
    // alive forever.
    std::weak_ptr<TestMatch> weak = match;
    match->SetMessageDispatcher([this, weak](const std::optional<core::AccountID>& account, const MessagePtr& message) {
        ++messages;
        // Logged before any filtering, so messages to the automated seat and to everyone are
        // included.
        this->log.push_back((account ? account->ToString() : "all") + " " + jsonOf(*message));
        const auto owner = weak.lock();
        if (!owner || account != owner->players[0]->AccountID) return;
        // Only selection messages advance the count below, because the null test short-circuits:
        // offers 1, 3 and later are answered, whatever other messages come between them.
        const auto offer = std::dynamic_pointer_cast<net::SelectionMessage>(RulesTest::unwrapped(message));
        // The second offer to the person is left to run out of time.
        if (!offer || ++offersToSeatZero == 2) return;
        net::Payload answer;
        if (const auto targets = std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(offer)) {
            // Takes the first entity and the first valid target of its first step. The offer must
            // therefore have at least one entity, one step and one target; a single response is
            // sent, which fits offers of one step.
            const auto& [entity, steps] = *targets->TargetMap.begin();
            const auto list = std::dynamic_pointer_cast<net::EntityListTargetInformation>(steps.at(0));
            answer = net::Payload(net::Outgoing::SelectionWithTargets(
                *targets, entity,
                {std::make_shared<net::EntityListTargetResponse>(std::vector{list->ValidTargets.at(0)})}));
        } else {
            // Any other selection is answered as a custom choice with index 0, the left button.
            // The game id and counter are copied from the offer to tie the answer to it.
            answer = net::Payload(std::make_shared<net::GameCustomChoice>(offer->gameID, 0, offer->Counter));
        }
        // The person answers in a later frame, as a connection would deliver it.
        engine::Post([weak, answer, account] {
            // The match may be gone by the time this runs; the answer is then dropped.
            if (const auto later = weak.lock()) later->Write(answer, account);
        });
    });
    match->SetWriteNewSaveData(
        [this](const app::SaveData& save) { this->log.push_back("new save " + net::JSON::ToJSON(save)); });
    // Turn saves share the log with the messages, so their relative order is kept. A save at the
    // start of a turn begins with "save start ", others with "save ".
    match->SetWriteSaveData([this](const app::SaveData& save, bool startOfTurn) {
        this->log.push_back(std::string("save ") + (startOfTurn ? "start " : "") + net::JSON::ToJSON(save));
    });
}

// Timers are switched on before the game runs, so that its first offer is already timed.
void PlayedMatch::Start() {
    match->UseTurnTimers();
    match->Run(Match::MAIN_THREAD, std::make_shared<Game>(*this, match));
}

std::vector<std::string> WithNumberedIDs(const std::vector<std::string>& log) {
    // Times count from the first one, since each match starts at another moment of the hand clock.
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}|1[67][0-9]{11}");
    std::optional<std::int64_t> firstTime;
    // Shared by all lines, so an id keeps its number throughout the log: ids A, B, A become #1,
    // #2, #1.
    std::map<std::string, int> numbers;
    std::vector<std::string> numbered;
    for (const std::string& line : log) {
        std::string out;
        auto rest = line.cbegin();
        for (std::sregex_iterator found(line.begin(), line.end(), guid), end; found != end; ++found) {
            out.append(rest, (*found)[0].first);
            // A guid has 36 characters, so a length of 13 can only be a time. With 1700000000000
            // first, 1700000000250 becomes T+250; a later entry with an earlier time gets a
            // negative offset.
            if (found->length() == 13) {
                const std::int64_t time = std::stoll(found->str());
                if (!firstTime) firstTime = time;
                out += "T+" + std::to_string(time - *firstTime);
            } else {
                // The size is read before the insertion, so the first id gets 0 + 1 = 1. For a
                // known id try_emplace changes nothing and returns the old entry.
                const auto [entry, added] = numbers.try_emplace(found->str(), static_cast<int>(numbers.size()) + 1);
                out += "#" + std::to_string(entry->second);
            }
            rest = (*found)[0].second;
        }
        // Copies the text after the last match, or the whole line when nothing matched.
        out.append(rest, line.cend());
        numbered.push_back(std::move(out));
    }
    return numbered;
}

}  // namespace kvr::testing
