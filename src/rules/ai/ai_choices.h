#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "data/rules/intent_fitness.h"
#include "net/json/payload.h"
#include "net/selection/selection_messages.h"
#include "net/selection/target_responses.h"
#include "rules/base/ai_choice_context.h"
#include "rules/entities/ability_definition.h"

namespace kvr::rules {

/// An intent with the entity it aims at.
struct IntentTarget {
    data::IntentFitness intentFitness;
    core::EntityID target;
};

/// A ranked answer that stands for one order.
struct SimpleAIChoice {
    SimpleAIChoice(std::optional<core::EntityID> orderID, int amount) : rank(amount), target(orderID) {}

    bool IsDefaultChoice() const { return rank == -1 && !target; }

    int rank;
    std::optional<core::EntityID> target;
};

/// How much an automated player likes an ability.
struct AbilityWeightData {
    static void Describe(engine::Type<AbilityWeightData>& type);

    std::string ToString() const;

    std::string ability;
    int weight = 0;
};

/// A candidate answer of an automated player: a rank that only rises, and the answer it stands for.
class AIChoice {
public:
    AIChoice(std::shared_ptr<AIChoiceContext> context, int rank) : rank(rank), context(std::move(context)) {}
    virtual ~AIChoice() = default;

    /// Throws `InvalidOperationException` for a bare candidate.
    virtual void SendResponse();
    void SetRank(int value) { rank = value; }
    /// The number in the colour of this candidate's rank.
    std::string colorNumber(int number) const;
    virtual std::string ToString() const { return colorNumber(rank); }

    int rank;
    std::shared_ptr<AIChoiceContext> context;
    std::optional<std::string> notes;

protected:
    std::string notesInParentheses() const { return notes ? "(" + *notes + ")" : ""; }
    std::string abilityPath(const AbilityDefinition& ability) const;
    void write(net::Payload answer) const;
    /// Whether the offer still waits for its answer.
    bool pending(const net::SelectionMessage& offer) const;
};

class AIChoiceEntityGrouping : public AIChoice {
public:
    AIChoiceEntityGrouping(std::shared_ptr<AbilityDefinition> ability, std::shared_ptr<AIChoiceContext> context,
                           int rank)
        : AIChoice(std::move(context), rank), ability(std::move(ability)) {}

    void SetTarget(std::vector<core::EntityID> ids);
    /// Answers without asking whether the offer still waits; throws `InvalidOperationException` without an offer.
    void SendResponse() override;
    std::string ToString() const override;

    std::shared_ptr<net::EntityListTargetResponse> response;
    std::shared_ptr<AbilityDefinition> ability;
};

/// Throws `InvalidCastException` for an offer of another class.
std::shared_ptr<net::SelectionWithTargetsRequired> TargetsOffer(const AIChoiceContext& context);

class AIChoiceSelectionWithTargets : public AIChoice {
public:
    AIChoiceSelectionWithTargets(std::shared_ptr<AbilityDefinition> ability, std::shared_ptr<AIChoiceContext> context,
                                 int rank);

    void UpdateChoice(int newRank) { rank = std::max(rank, newRank); }
    void UpdateChoice(int newRank, const core::EntityID& target);
    void SetTarget(const core::EntityID& id) { SetTargets(std::vector{id}); }
    void SetTargets(std::optional<std::vector<core::EntityID>> ids);
    void AddTarget(const core::EntityID& id);
    std::shared_ptr<net::EntityListTargetInformation> GetTargetInfo() const;
    std::optional<core::EntityID> FirstTarget() const;
    std::optional<core::EntityID> FirstResponse() const;
    void DefaultTarget();
    void SendResponse() override;
    std::string ToString() const override;

    std::shared_ptr<AbilityDefinition> ability;
    std::optional<net::TargetResponses> response;
    std::shared_ptr<net::SelectionWithTargetsRequired> selection;
};

class AIChoiceSelectionWithTargetsAndSubtargets : public AIChoice {
public:
    AIChoiceSelectionWithTargetsAndSubtargets(std::shared_ptr<AbilityDefinition> ability,
                                              std::shared_ptr<AIChoiceContext> context, int rank);

    void UpdateChoice(int newRank) { rank = std::max(rank, newRank); }
    void UpdateChoice(int newRank, const core::EntityID& target, const core::EntityID& subtarget);
    void SetTarget(const core::EntityID& target, const core::EntityID& subtarget);
    const engine::OrderedMap<core::EntityID, net::TargetInformations>& GetTargetInfo() const;
    void DefaultTarget();
    void SendResponse() override;
    std::string ToString() const override;

    std::shared_ptr<AbilityDefinition> ability;
    std::shared_ptr<net::SelectionWithTargetsRequired> selection;
    std::optional<core::EntityID> targetID;
    std::optional<core::EntityID> subtargetID;
};

class AIChoiceSelectionWithTargetsCustomChoice : public AIChoice {
public:
    AIChoiceSelectionWithTargetsCustomChoice(std::shared_ptr<AbilityDefinition> ability,
                                             std::shared_ptr<AIChoiceContext> context, int rank);

    void UpdateChoice(int newRank) { rank = std::max(rank, newRank); }
    void UpdateChoice(int newRank, int target);
    void SetTarget(int index);
    std::shared_ptr<net::CustomChoiceTargetInformation> GetTargetInfo() const;
    void DefaultTarget();
    void SendResponse() override;
    std::string ToString() const override;

    std::shared_ptr<AbilityDefinition> ability;
    std::optional<net::TargetResponses> response;
    std::shared_ptr<net::SelectionWithTargetsRequired> selection;
};

class AIChoiceCustom : public AIChoice {
public:
    /// Throws `InvalidCastException` for an offer of another class.
    AIChoiceCustom(std::shared_ptr<AbilityDefinition> ability, std::shared_ptr<AIChoiceContext> context, int rank);

    /// Only a greater value counts.
    void UpdateChoice(int value, int newResponse);
    void SetSelection(int index) { response = index; }
    /// Answers without asking whether the offer still waits; throws `InvalidOperationException` without an offer.
    void SendResponse() override;
    std::string ToString() const override;

    std::shared_ptr<AbilityDefinition> ability;
    int response = 0;
    std::shared_ptr<net::CustomChoiceRequired> selection;
};

}  // namespace kvr::rules
