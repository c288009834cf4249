/*
 * Supplies a small card edition and a recording fixture on which tests of the rules run. RulesTest
 * registers the types, creates a seeded match and then listens to its dispatcher, keeping each
 * message both as an object and as text. TestMatch builds its playmat, seats, piles and decks from
 * the init data, and can also rebuild entities from serialized records by their names and parents.
 * The trigger, ability, cost and note classes leave traces in plain fields and lists, which a test
 * can read after the engine has run them.
 */
#include "support/rules/rules_test.h"

#include "app/register_types.h"
#include "data/attributes/attribute_registry.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"
#include "rules/context/target_response_queue.h"
#include "rules/reactions/action_decorators.h"
#include "rules/register_types.h"
#include "rules/timers/turn_timers.h"

namespace kvr::testing {

using namespace rules;
namespace Core = data::CoreAttributes;

// The reflection initializer runs after both type registrations and the attribute table. The RV
// keys come as one complete list, whereas core keys are listed singly, so a further core key has
// to be added here by its address.
void RegisterRulesTypes() {
    app::RegisterFrameworkTypes();
    RegisterTypes();
    data::AttributeDefinitions::Initialize(std::make_shared<data::AttributeTable>(std::vector<data::DefinitionList>{
        data::RVAttributes::DefinitionsList(),
        {&Core::ArchID, &Core::EntityIDAttribute, &Core::AbilityIDAttribute, &Core::ForceSelectionStepOne,
         &Core::ForceSelectionStepTwo, &Core::FilterSelectionStepOne, &Core::FilterSelectionStepTwo,
         &Core::ForceIntChoice, &Core::FilterIntChoice, &Core::FilterDone, &Core::ForceDone, &Core::TutorialScriptType,
         &Core::DialogType, &Core::Blocking, &Core::TutorialVisualHighlight, &Core::TutorialID,
         &Core::TutorialEventTriggers}}));
    net::ReflectionTypeInitializer::Initialize();
}

// The parameter hides the member and has been moved from, so the body must read this->name. Ember
// gets the text key "card.Ember".
CardArchetype::CardArchetype(std::string name, int points) : name(std::move(name)) {
    SetAttribute(data::RVAttributes::Points, points);
    SetAttribute(data::RVAttributes::Name, std::make_shared<core::LocalizableText>("card." + this->name));
}

// The base function takes the parent before the owner, the reverse of the order here.
// shared_from_this requires that the archetype is held by a shared pointer, as those in kinds are.
EntityPtr CardArchetype::Build(const MatchPtr& match, const PlayerEntityPtr& owner, const EntityPtr& parent) {
    return Archetypes::CreateEntity(match, std::static_pointer_cast<const Archetype>(shared_from_this()), parent, owner,
                                    -1);
}

EntityPtr TestArchetypes::CreateEntity(const core::ArchetypeID& archID, const MatchPtr& match,
                                       const PlayerEntityPtr& player, const EntityPtr& parent) {
    return CreateEntity(Get(archID), match, player, parent);
}

// The overloads declared in this class hide the base's five-argument form, so it has to be named
// with its class. Creation by id ends up here too, once the archetype is looked up.
EntityPtr TestArchetypes::CreateEntity(const ArchetypePtr& archetype, const MatchPtr& match,
                                       const PlayerEntityPtr& player, const EntityPtr& parent) {
    return Archetypes::CreateEntity(match, archetype, parent, player, -1);
}

// The archetype id is ignored: the entity is made from the record alone and is a plain Entity.
EntityPtr TestArchetypes::DeserializeEntity(const core::ArchetypeID& /*archID*/,
                                            std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                                            const EntityPtr& parent) {
    return Entity::Make<Entity>(std::move(record), match, parent);
}

// A count of zero or less gives an empty list.
EntityList TestArchetypes::CreateEntities(const ArchetypePtr& archetype, const MatchPtr& match,
                                          const PlayerEntityPtr& player, const EntityPtr& parent, int count) {
    EntityList made;
    for (int index = 0; index < count; ++index) made.push_back(CreateEntity(archetype, match, player, parent));
    return made;
}

EntityList TestArchetypes::CreateEntities(const core::ArchetypeID& archID, const MatchPtr& match,
                                          const PlayerEntityPtr& player, const EntityPtr& parent, int count) {
    return CreateEntities(Get(archID), match, player, parent, count);
}

// The bound callback holds the trigger weakly, so it does not prolong the trigger's life; once the
// trigger is gone, a phase gets a null sequence from it.
void PointTrigger::InitializeTrigger(data::Trigger& trigger) {
    std::weak_ptr<PointTrigger> self = std::static_pointer_cast<PointTrigger>(shared_from_this());
    Bind(trigger, [self](int phase, const MatchPtr& match, const ContextPtr& context) -> engine::SequencePtr {
        const auto definition = self.lock();
        if (!definition) return nullptr;
        return definition->Trigger(phase, match, context);
    });
}

CostPtr PointTrigger::Cost(const MatchPtr& match, const ContextPtr& /*context*/) {
    return std::make_shared<NoCostAction>(match);
}

// The firing is noted when the effects are asked for, before the returned action runs, with an
// empty name if there is no source. The action works on the context it is run with, which must
// have a source.
std::vector<ActionPtr> PointTrigger::GetEffects(const MatchPtr& match, const ContextPtr& context) {
    fired.push_back(context && context->Source ? context->Source->Name : "");
    return {std::make_shared<AnonymousAction>(
        [](const ContextPtr& given) {
            const EntityPtr& source = given->Source;
            // Missing points count as 0, so the first firing gives 1 and the second 2.
            source->SetAttribute(data::RVAttributes::Points,
                                 source->GetAttributeValue(data::RVAttributes::Points, std::nullopt).value_or(0) + 1);
        },
        match)};
}

// A seat made from a number is automated and one made from a name is a person. Configure comes
// first because SetUp reads the players of the init data, and SetUp needs an existing shared
// pointer to the match, so the constructor could not call it.
std::shared_ptr<TestMatch> TestMatch::Create(int seed, bool firstAutomated, bool secondAutomated) {
    auto mid = std::make_shared<app::MatchInitData>(core::GameID::New());
    mid->randomSeed = seed;
    firstAutomated ? mid->AddPlayer(app::PlayerMatchInitData(1)) : mid->AddPlayer(app::PlayerMatchInitData("Ash"));
    secondAutomated ? mid->AddPlayer(app::PlayerMatchInitData(1)) : mid->AddPlayer(app::PlayerMatchInitData("Birch"));
    auto match = std::make_shared<TestMatch>();
    match->Configure(mid);
    match->SetUp();
    return match;
}

void TestMatch::SetUp() {
    archetypes->Configure();
    // The singleton refers to the archetypes of whichever match was set up last.
    ArchetypesSingleton::setArchetypes(archetypes);
    const MatchPtr self = shared_from_this();
    Playmat = Entity::Make<Entity>(self, "Playmat");
    // Seats are added in the order of the init data, which fixes the indexes used by Pile and
    // GetPlayerByIndex.
    for (const app::PlayerMatchInitData& seat : matchInitData->players) {
        auto player = Entity::Make<PlayerEntity>(self, seat.accountID, seat.name.value_or("Automaton"));
        if (!seat.isHuman) player->SetAttribute(data::RVAttributes::IsAIPlayer, true);
        player->MoveTo(Playmat);
        AddPlayer(player);
        // The pile names matter: GetChild looks piles up by them, and CreateEntity recognizes a
        // pile by the ending "Pile".
        const EntityPtr deck = Entity::Make<rules::Pile>(self, "DeckPile", player);
        Entity::Make<rules::Pile>(self, "HandPile", player);
        // One card of each kind goes into the deck, three in all, while the hand starts empty.
        for (const ArchetypePtr& kind : archetypes->kinds) archetypes->CreateEntity(kind, self, player, deck);
    }
    // Belongs to no player, unlike the deck and hand piles, and hangs directly under the playmat.
    discard = Entity::Make<rules::Pile>(self, "DiscardPile");
    discard->MoveTo(Playmat);
}

// The router is installed on a match that already has a message router; if there is none yet, a
// run with nothing to do comes first. Calling this before the real script keeps its offers timed.
void TestMatch::UseTurnTimers() {
    if (!GetMessageRouter()) Run(MAIN_THREAD, std::make_shared<NoopAction>(shared_from_this()));
    TimerMessageRouter::Install(*this);
    UseTimers = true;
}

// An index out of range throws, and so does a negative one, since it turns into a huge unsigned
// value.
EntityPtr TestMatch::Pile(int seat, const std::string& name) const {
    return players.at(static_cast<std::size_t>(seat))->GetChild(name);
}

// The count rises when the action runs, not when it is made, so asking for the results does not
// yet end a match.
ActionPtr TestMatch::GetGameResults() {
    return std::make_shared<AnonymousAction>([this](const ContextPtr&) { ++resultsShown; }, shared_from_this());
}

ActionPtr TestMatch::GetPreAIDecisionAction(const SelectionPtr& /*selection*/) {
    return std::make_shared<NoopAction>(shared_from_this());
}

// Returns null for an account that has no seat.
std::shared_ptr<PlayerEntity> TestMatch::GetPlayerEntity(const core::AccountID& accountID) {
    for (const auto& player : players) {
        if (player->AccountID == accountID) return player;
    }
    return nullptr;
}

std::shared_ptr<PlayerEntity> TestMatch::GetPlayerByIndex(int index) {
    return players.at(static_cast<std::size_t>(index));
}

EntityPtr TestMatch::CreateEntity(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                                  const EntityPtr& parent) {
    // Copied out first, because the record is moved into whichever entity is made below.
    const std::string name = record->EntityName.value_or("");
    // The match's own playmat is replaced by the rebuilt one, so later code finds the new tree.
    if (name == "Playmat") return Playmat = Entity::Make<Entity>(std::move(record), match, parent);
    // Players bear their seat's name, such as "Ash", so they are told by their place under the
    // playmat and their owner id instead.
    if (record->OwningPlayerID && parent && parent->Name == "Playmat" && !name.ends_with("Pile")) {
        auto player = Entity::Make<PlayerEntity>(std::move(record), match, parent);
        AddPlayer(player);
        return player;
    }
    // Also read before the record is moved away. The lookup at the end finds only players that
    // were already rebuilt, so players have to come before the entities they own.
    const std::optional<core::AccountID> owner = record->OwningPlayerID;
    EntityPtr rebuilt;
    // The prefix is tested before the ending, so a name with both would give a trigger.
    if (name.starts_with("Trigger")) {
        rebuilt = Entity::Make<PointTrigger>(std::move(record), match, parent);
    } else if (name.ends_with("Pile")) {
        rebuilt = Entity::Make<rules::Pile>(std::move(record), match, parent);
    } else {
        rebuilt = Entity::Make<Entity>(std::move(record), match, parent);
    }
    // This edition gives an entity that left its player's subtree its owner back.
    if (owner && rebuilt->OwningPlayer.expired()) rebuilt->OwningPlayer = GetPlayerEntity(*owner);
    return rebuilt;
}

// Two contexts meet here: the captured one holds the queue of target answers, while the action's
// own context is only inspected, to note whether it was aimed at the answer.
engine::SequencePtr StrikeAbility::Action(const MatchPtr& match, const ContextPtr& context) {
    std::weak_ptr<StrikeAbility> self = std::static_pointer_cast<StrikeAbility>(shared_from_this());
    return std::make_shared<AnonymousAction>(
        [self, context](const ContextPtr& own) {
            const auto ability = self.lock();
            ability->effectRanInAnswerContext.push_back(own->TargetIs<net::EntityIDTargetResponses>());
            // Dequeuing consumes the answer, so each run takes one entry from the queue.
            const auto aimed =
                context->GetTarget<std::shared_ptr<TargetResponseQueue>>()->Dequeue<net::EntityListTargetResponse>();
            // An ability without points strikes for 1, while a target without points counts as 0.
            // A plain ability thus raises a Tide card from 2 to 3.
            const int points = ability->GetAttributeValue(data::RVAttributes::Points, std::nullopt).value_or(1);
            for (const core::EntityID& id : aimed->EntityList) {
                // Throws if the chosen entity is no longer in the match.
                const EntityPtr& entity = ability->Match()->Entities.at(id);
                entity->SetAttribute(
                    data::RVAttributes::Points,
                    entity->GetAttributeValue(data::RVAttributes::Points, std::nullopt).value_or(0) + points);
            }
        },
        match);
}

namespace {

/// Counts its payments.
class CountedCost : public CostAction {
public:
    CountedCost(std::weak_ptr<StrikeAbility> ability, const MatchPtr& match)
        : CostAction(match), ability(std::move(ability)) {}

    // Reads the flag at the time of asking, so a test can change payable between two checks. A
    // cost whose ability is gone cannot be paid.
    bool CanBePaid(const ContextPtr&) override {
        const auto owner = ability.lock();
        return owner && owner->payable;
    }
    Steps execute() override {
        // The count is kept in the ability because Cost makes a new cost object on each call.
        if (const auto owner = ability.lock()) ++owner->paid;
        co_return;
    }

private:
    std::weak_ptr<StrikeAbility> ability;
};

}  // namespace

CostPtr StrikeAbility::Cost(const MatchPtr& match, const ContextPtr& /*context*/) {
    return std::make_shared<CountedCost>(std::static_pointer_cast<StrikeAbility>(shared_from_this()), match);
}

// The targets are read from aims on each call, so later changes to aims show up in the next offer.
// The single step matches the single answer that Action dequeues.
net::TargetInformations StrikeAbility::Targets(const MatchPtr& /*match*/, const ContextPtr& /*context*/) {
    auto step = std::make_shared<net::EntityListTargetInformation>();
    for (const EntityPtr& aim : aims) step->ValidTargets.push_back(aim->EntityID);
    step->NumberToSelect = 1;
    return {step};
}

// The co_return makes this a coroutine, as Steps requires, although it yields nothing.
Steps Note::execute() {
    notes->push_back(text);
    co_return;
}

// The prefix keeps undoing apart from running in the shared list: "left" is followed by "undo
// left".
Steps Note::undo(ContextPtr /*context*/) {
    notes->push_back("undo " + text);
    co_return;
}

// Types are registered before the match is made. Recording starts after the set-up, so anything
// sent during Create is not in the lists. Both seats are people by default.
RulesTest::RulesTest() {
    RegisterRulesTypes();
    match = TestMatch::Create(7);
    Record(match);
}

// The match is held weakly, since it owns this dispatcher, but the fixture is captured by address
// and has to outlive the dispatching.
void RulesTest::Record(const std::shared_ptr<TestMatch>& recorded) {
    std::weak_ptr<TestMatch> weak = recorded;
    recorded->SetMessageDispatcher(
        [this, weak](const std::optional<core::AccountID>& account, const MessagePtr& message) {
            // Stays "all" also for an account that matches no seat.
            std::string seat = "all";
            if (const auto owner = weak.lock(); owner && account) {
                for (std::size_t index = 0; index < owner->players.size(); ++index) {
                    if (owner->players[index]->AccountID == *account) seat = std::to_string(index);
                }
            }
            // Both lists keep the sequence envelope. Sent empties only the text list, so LastSent
            // can still search every message.
            sentMessages.push_back(message);
            const engine::Instance held = engine::InstanceOf(*message);
            dispatched.push_back(seat + ": " + net::JSON::ToJSON(*held.type, held.object, false));
        });
}

// Removes one envelope at most, and gives null if its content is not a KVREvent.
std::shared_ptr<core::KVREvent> RulesTest::unwrapped(const MessagePtr& message) {
    if (const auto sequence = std::dynamic_pointer_cast<net::SequenceMessage>(message)) {
        return std::dynamic_pointer_cast<core::KVREvent>(sequence->Msg);
    }
    return message;
}

std::vector<std::string> RulesTest::Sent() {
    std::vector<std::string> names;
    // Swapping in an empty list means that the next call reports only newer messages.
    for (const std::string& entry : std::exchange(dispatched, {})) {
        // The seat label contains no colon, so the first ": " ends it even though the JSON may
        // hold more. An enveloped message X to seat 0 comes out as "0: X".
        const std::size_t colon = entry.find(": ");
        engine::Value message = engine::Value::FromJson(entry.substr(colon + 2));
        if (message["name"] == engine::Value("SequenceMessage")) message = message["value"]["msg"];
        names.push_back(entry.substr(0, colon) + ": " + message["name"].As<std::string>());
    }
    return names;
}

// Notes made here share one list, so it shows the order in which different actions ran.
ActionPtr RulesTest::Noted(const std::string& text) {
    return std::make_shared<Note>(notes, text, match);
}

}  // namespace kvr::testing
