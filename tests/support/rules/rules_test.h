#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/base/archetypes.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "rules/entities/ability_definition.h"
#include "rules/triggers/triggers.h"
#include "support/engine_test.h"

namespace kvr::testing {

/// Registers the types up to the rules, and a registry of every attribute key that the rules use.
void RegisterRulesTypes();

/// A card whose archetype gives it points.
class CardArchetype : public rules::Archetype {
public:
    CardArchetype(std::string name, int points);

    rules::EntityPtr Build(const rules::MatchPtr& match, const rules::PlayerEntityPtr& owner,
                           const rules::EntityPtr& parent) override;

    const std::string name;
};

/// Three kinds of card.
class TestArchetypes : public rules::Archetypes {
public:
    std::vector<rules::ArchetypePtr> AllArchetypes() override { return kinds; }
    rules::EntityPtr CreateEntity(const core::ArchetypeID& archID, const rules::MatchPtr& match,
                                  const rules::PlayerEntityPtr& player, const rules::EntityPtr& parent) override;
    rules::EntityPtr CreateEntity(const rules::ArchetypePtr& archetype, const rules::MatchPtr& match,
                                  const rules::PlayerEntityPtr& player, const rules::EntityPtr& parent) override;
    rules::EntityPtr DeserializeEntity(const core::ArchetypeID& archID,
                                       std::shared_ptr<const net::SerializedEntity> record,
                                       const rules::MatchPtr& match, const rules::EntityPtr& parent) override;
    rules::EntityList CreateEntities(const rules::ArchetypePtr& archetype, const rules::MatchPtr& match,
                                     const rules::PlayerEntityPtr& player, const rules::EntityPtr& parent,
                                     int count) override;
    rules::EntityList CreateEntities(const core::ArchetypeID& archID, const rules::MatchPtr& match,
                                     const rules::PlayerEntityPtr& player, const rules::EntityPtr& parent,
                                     int count) override;

    std::vector<rules::ArchetypePtr> kinds = {std::make_shared<CardArchetype>("Ember", 1),
                                              std::make_shared<CardArchetype>("Tide", 2),
                                              std::make_shared<CardArchetype>("Gale", 3)};
};

/// A trigger that adds a point to its owner at its phase.
class PointTrigger : public rules::TriggerDefinition {
public:
    using TriggerDefinition::TriggerDefinition;

    void InitializeTrigger(data::Trigger& trigger) override;
    rules::CostPtr Cost(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    std::vector<rules::ActionPtr> GetEffects(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    core::EntityID GetEntityID() const override { return EntityID; }

    /// Each firing, by the source of its context.
    std::vector<std::string> fired;
};

/// A small edition: a playmat with two seats, each with a deck and a hand, and a shared discard pile. Entities are
/// rebuilt by their names: "Player", "Trigger", a name ending in "Pile", or a card.
class TestMatch : public rules::Match {
public:
    /// Both seats are people unless told otherwise.
    static std::shared_ptr<TestMatch> Create(int seed, bool firstAutomated = false, bool secondAutomated = false);

    rules::ActionPtr GetGameResults() override;
    void HandleResignGame() override { ++resignations; }
    void HandleIdleResignFromGame(const core::AccountID& accountID) override {
        idleResigned.push_back(accountID);
        if (endsOnIdleResignation) MatchDisposed = true;
    }
    rules::ActionPtr GetPreAIDecisionAction(const rules::SelectionPtr& selection) override;
    void AddPlayer(const std::shared_ptr<rules::PlayerEntity>& player) override { players.push_back(player); }
    std::shared_ptr<rules::PlayerEntity> GetPlayerEntity(const core::AccountID& accountID) override;
    rules::EntityPtr CreateEntity(std::shared_ptr<const net::SerializedEntity> record, const rules::MatchPtr& match,
                                  const rules::EntityPtr& parent) override;
    std::shared_ptr<rules::PlayerEntity> GetPlayerByIndex(int index) override;

    /// Builds the playmat, the seats and their piles, each deck with the three cards.
    void SetUp();
    /// Starts the match with nothing to do, installs the timer router and times the choices of people.
    void UseTurnTimers();
    rules::EntityPtr Pile(int seat, const std::string& name) const;

    std::vector<std::shared_ptr<rules::PlayerEntity>> players;
    std::shared_ptr<TestArchetypes> archetypes = std::make_shared<TestArchetypes>();
    rules::EntityPtr discard;
    int resignations = 0;
    int resultsShown = 0;
    std::vector<core::AccountID> idleResigned;
    /// As an edition that ends the match when a player is resigned for idleness.
    bool endsOnIdleResignation = false;
};

/// Adds the points of its source to each entity that its one step chose.
class StrikeAbility : public rules::AbilityDefinition {
public:
    StrikeAbility(const rules::MatchPtr& match, const rules::PlayerEntityPtr& owner, std::vector<rules::EntityPtr> aims,
                  bool payable = true)
        : AbilityDefinition(match, "Strike", owner), aims(std::move(aims)), payable(payable) {}
    StrikeAbility(std::shared_ptr<const net::SerializedEntity> record, const rules::MatchPtr& match,
                  const rules::EntityPtr& parent)
        : AbilityDefinition(std::move(record), match, parent) {}

    engine::SequencePtr Action(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    rules::CostPtr Cost(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    net::TargetInformations Targets(const rules::MatchPtr& match, const rules::ContextPtr& context) override;
    core::AbilityID GetAbilityID() const override {
        return core::AbilityID::CreateID("00000000-0000-0000-0000-00000000a001");
    }

    std::vector<rules::EntityPtr> aims;
    bool payable = true;
    int paid = 0;
    /// For each run of the effect, whether its own context was aimed at the chosen answer, as its runner's is.
    std::vector<bool> effectRanInAnswerContext;
};

/// An action that notes each run in a shared list.
class Note : public rules::Action {
public:
    Note(std::shared_ptr<std::vector<std::string>> notes, std::string text, const rules::MatchPtr& match)
        : Action(match), notes(std::move(notes)), text(std::move(text)) {}

    rules::Steps execute() override;
    rules::Steps undo(rules::ContextPtr context) override;

private:
    std::shared_ptr<std::vector<std::string>> notes;
    std::string text;
};

/// A headless engine with the rules' types and keys, and a match of the test edition.
class RulesTest : public EngineTest {
public:
    RulesTest();

    /// A note action of the match.
    rules::ActionPtr Noted(const std::string& text);
    /// Records what the match sends, as "<seat>: <message as JSON>", the seat being "all" without an account.
    void Record(const std::shared_ptr<TestMatch>& recorded);
    /// The names of what was sent since the last call, with their seats, and without sequence envelopes.
    std::vector<std::string> Sent();

    /// The last message sent of that class, taken out of its sequence envelope; null when none.
    template <class M>
    std::shared_ptr<M> LastSent() const {
        for (auto message = sentMessages.rbegin(); message != sentMessages.rend(); ++message) {
            if (auto found = std::dynamic_pointer_cast<M>(unwrapped(*message))) return found;
        }
        return nullptr;
    }
    static std::shared_ptr<core::KVREvent> unwrapped(const rules::MessagePtr& message);

    std::vector<std::string> dispatched;
    std::vector<rules::MessagePtr> sentMessages;

    std::shared_ptr<TestMatch> match;
    std::shared_ptr<std::vector<std::string>> notes = std::make_shared<std::vector<std::string>>();
};

}  // namespace kvr::testing
