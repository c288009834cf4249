#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "match/selection/choice_interfaces.h"
#include "match/selection/selection_node.h"
#include "match/selection/target_info_node.h"

// The roots of the offers in which the player picks entities on the board.
namespace kvr::match {

/// The hints of a single-entity offer, from its pairs of entity and preference.
class PreferenceHints {
public:
    explicit PreferenceHints(const std::vector<net::TargetPreferenceOf>& pairs) : pairs(&pairs) {}

    /// Of the entity's first pair; `Strong` when it has none.
    net::TargetStrength HintStrength(const core::EntityID& entity) const;
    const IHintedEntitySelection::Strengths& HintStrengths(const core::EntityID& entity) const;
    engine::OrderedMap<core::EntityID, IHintedEntitySelection::Strengths> AllHintStrengths() const;

private:
    /// Within the offer, which the root holds.
    const std::vector<net::TargetPreferenceOf>* pairs;
    mutable std::unordered_map<core::EntityID, IHintedEntitySelection::Strengths> cachedHints;
};

/// Pick one entity, then answer its steps.
class SelectionWithTargetsNode final : public RootSelection,
                                       public IHintedEntitySelection,
                                       public IEntityListSelection,
                                       public IIgnoreFirst {
public:
    SelectionWithTargetsNode(std::shared_ptr<net::SelectionWithTargetsRequired> message,
                             ISelectionNodeFactory& factory);

    /// Every entity on offer while none is chosen.
    const EntityIDs& AvailableSelections() const override;
    const EntityIDs& PreviousSelections() const override;
    const EntityIDs& ForcedSelections() const override;
    /// Throws `InvalidOperationException` for an entity that is not on offer.
    void Select(const core::EntityID& entity) override;
    /// Throws `InvalidOperationException` for an entity that is not the chosen one.
    void Unselect(const core::EntityID& entity) override;
    int MaxToSelect() const override { return 1; }
    int MinToSelect() const override { return Forced() ? 1 : 0; }
    SelectionNodePtr PeekNode(const core::EntityID& entity) const override;

    bool MayAdvance() const override { return !Forced() || selection.has_value(); }
    bool MayCancel() const override { return MayAdvance(); }
    SelectionNodePtr NodeToAdvanceTo() const override;
    std::string GetKind() const override { return message->TargetType.value_or(""); }

    net::TargetStrength HintStrength(const core::EntityID& entity) const override { return hints.HintStrength(entity); }
    const Strengths& HintStrengths(const core::EntityID& entity) const override { return hints.HintStrengths(entity); }
    engine::OrderedMap<core::EntityID, Strengths> AllHintStrengths() const override { return hints.AllHintStrengths(); }

    bool IgnoreFirst() const override { return message->IgnoreFirst; }
    bool Forced() const { return message->Forced; }
    std::optional<core::EntityID> SourceID() const { return message->SourceID; }
    const engine::Value::Map& Params() const { return message->SelectionParams; }
    /// The first entity on offer.
    std::optional<core::EntityID> SelectionKey() const;
    std::string ToString() const;

protected:
    void build(ISelectionNodeFactory& factory) override;
    bool hasClearableState() const override { return selection.has_value(); }
    void clearState() override { selection.reset(); }
    void enter(bool fromCancel) override;
    net::Payload getResponseMessage(bool cancelled) override;

private:
    std::shared_ptr<net::SelectionWithTargetsRequired> message;
    /// The node of each entity's first asked step; none for an entity without one.
    engine::OrderedMap<core::EntityID, std::shared_ptr<TargetInfoNode>> selectionMap;
    std::optional<core::EntityID> selection;
    mutable EntityIDs available;
    mutable EntityIDs previous;
    PreferenceHints hints;
};

/// Pick an entity, then one of its actions, then that action's steps.
class SelectionWithTargetsAndActionsNode final : public RootSelection,
                                                 public IHintedEntitySelection,
                                                 public IEntityListSelection {
public:
    SelectionWithTargetsAndActionsNode(std::shared_ptr<net::SelectionWithTargetsAndActionsRequired> message,
                                       ISelectionNodeFactory& factory);

    const EntityIDs& AvailableSelections() const override { return available; }
    const EntityIDs& PreviousSelections() const override { return previous; }
    const EntityIDs& ForcedSelections() const override;
    /// Takes any entity; one without actions fails when the walk goes on from it.
    void Select(const core::EntityID& entity) override;
    /// Throws `InvalidOperationException` for an entity that is not the chosen one.
    void Unselect(const core::EntityID& entity) override;
    int MaxToSelect() const override { return 1; }
    int MinToSelect() const override { return message->forced ? 1 : 0; }
    SelectionNodePtr PeekNode(const core::EntityID& entity) const override;

    bool MayAdvance() const override { return !message->forced || selection.has_value(); }
    bool MayCancel() const override { return MayAdvance(); }
    SelectionNodePtr NodeToAdvanceTo() const override;

    net::TargetStrength HintStrength(const core::EntityID& entity) const override { return hints.HintStrength(entity); }
    const Strengths& HintStrengths(const core::EntityID& entity) const override { return hints.HintStrengths(entity); }
    engine::OrderedMap<core::EntityID, Strengths> AllHintStrengths() const override { return hints.AllHintStrengths(); }

    bool SingleSelection() const { return true; }
    std::vector<net::TargetsAndActions> TargetMap() const { return message->TargetMap; }
    /// The offer's parameter "StackEmpty"; false when it is absent or no truth value.
    bool StackEmpty() const;
    const engine::OrderedMap<core::EntityID, std::shared_ptr<IActionSelection>>& SelectionsMap() const {
        return selectionsMap;
    }

protected:
    void build(ISelectionNodeFactory& factory) override;
    bool hasClearableState() const override { return selection.has_value(); }
    void clearState() override;
    net::Payload getResponseMessage(bool cancelled) override;

private:
    /// Throws `InvalidOperationException` for an entity without actions.
    SelectionNodePtr actionsOf(const core::EntityID& entity) const;

    std::shared_ptr<net::SelectionWithTargetsAndActionsRequired> message;
    engine::OrderedMap<core::EntityID, std::shared_ptr<IActionSelection>> selectionsMap;
    std::optional<core::EntityID> selection;
    EntityIDs available;
    EntityIDs previous;
    PreferenceHints hints;
};

/// The choice among the actions of one entity, below the actions root.
class ActionsNode final : public SelectionNode, public IActionSelection {
public:
    using ActionTargets = net::SelectionWithTargetsAndActionsRequired::ActionTargets;

    ActionsNode(std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent, ActionTargets actions);

    std::optional<core::AbilityID> SelectedAbility() const override { return selectedAbility; }
    /// Every action while none is selected.
    std::vector<ActionPtr> AvailableAbilities() const override;
    void Select(const core::AbilityID& ability) override { selectedAbility = ability; }
    void Unselect() override { selectedAbility.reset(); }
    SelectionNodePtr PeekNode(const core::AbilityID& ability) const override;

    void Enter(bool /*fromCancel*/) override { selectedAbility.reset(); }
    bool MayAdvance() const override { return selectedAbility.has_value(); }
    bool MayCancel() const override { return true; }
    SelectionNodePtr NodeToAdvanceTo() const override;
    std::string GetKind() const override { return selectionType; }
    std::shared_ptr<core::LocalizableTextVariables> Prompt() const override;
    data::ReadOnlyAttributes Attributes() const override { return attributes; }

    /// The node of each action's first asked step; none for an action without one.
    const engine::OrderedMap<ActionPtr, std::shared_ptr<TargetInfoNode>>& AbilityMap() const { return abilityMap; }

protected:
    void build(ISelectionNodeFactory& factory) override;
    bool hasClearableState() const override { return selectedAbility.has_value(); }
    void clearState() override { selectedAbility.reset(); }

private:
    ActionTargets actions;
    engine::OrderedMap<ActionPtr, std::shared_ptr<TargetInfoNode>> abilityMap;
    std::optional<core::AbilityID> selectedAbility;
    std::string selectionType;
    data::ReadOnlyAttributes attributes;
};

class MultipleTargetInformationNode;

/// Finish a sub-selection for several entities, then answer for all of them at once.
class MultipleSelectionWithTargetsNode final : public RootSelection, public IEntityListSelection {
public:
    MultipleSelectionWithTargetsNode(std::shared_ptr<net::MultipleSelectionWithTargetsRequired> message,
                                     ISelectionNodeFactory& factory);

    /// While none is chosen, the entities whose sub-selection is not finished.
    const EntityIDs& AvailableSelections() const override;
    /// While none is chosen, the entities whose sub-selection is finished; else the chosen one.
    const EntityIDs& PreviousSelections() const override;
    const EntityIDs& ForcedSelections() const override { return message->ForcedTargets; }
    /// Throws `InvalidOperationException` for an entity that is not available.
    void Select(const core::EntityID& entity) override;
    /// Un-chooses the chosen entity, or clears a finished sub-selection; throws `InvalidOperationException` for any
    /// other entity.
    void Unselect(const core::EntityID& entity) override;
    int MaxToSelect() const override { return 1; }
    int MinToSelect() const override { return MayAdvance() ? 0 : 1; }
    SelectionNodePtr PeekNode(const core::EntityID& entity) const override;

    /// With an entity chosen, or once every forced entity is finished.
    bool MayAdvance() const override;
    bool MayCancel() const override { return SelectedEntity.has_value(); }
    SelectionNodePtr NodeToAdvanceTo() const override;

    /// The chosen entities of each finished sub-selection.
    engine::OrderedMap<core::EntityID, EntityIDs> CommitedSelections() const;
    const engine::OrderedMap<core::EntityID, std::shared_ptr<MultipleTargetInformationNode>>& TargetSelections() const {
        return targetSelections;
    }

    /// The entity whose sub-selection is being made.
    std::optional<core::EntityID> SelectedEntity;

protected:
    void build(ISelectionNodeFactory& factory) override;
    bool hasClearableState() const override { return SelectedEntity.has_value(); }
    void clearState() override { SelectedEntity.reset(); }
    net::Payload getResponseMessage(bool cancelled) override;

private:
    EntityIDs sources(bool finished) const;

    std::shared_ptr<net::MultipleSelectionWithTargetsRequired> message;
    engine::OrderedMap<core::EntityID, std::shared_ptr<MultipleTargetInformationNode>> targetSelections;
    mutable EntityIDs available;
    mutable EntityIDs previous;
};

/// The sub-selection of one entity: choose among its targets.
class MultipleTargetInformationNode : public SelectionNode, public IEntityListSelection {
public:
    MultipleTargetInformationNode(std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                                  net::MultipleTargetInformation info, core::EntityID source);

    /// None once `MaxToSelect` are chosen; else the targets not chosen, in order.
    const EntityIDs& AvailableSelections() const override;
    const EntityIDs& PreviousSelections() const override { return selected; }
    const EntityIDs& ForcedSelections() const override;
    /// Throws `InvalidOperationException` when `MaxToSelect` are chosen already.
    void Select(const core::EntityID& entity) override;
    void Unselect(const core::EntityID& entity) override;
    /// "numberToSelect", or every target for -1.
    int MaxToSelect() const override;
    /// 1, or every target for -1.
    int MinToSelect() const override;
    SelectionNodePtr PeekNode(const core::EntityID&) const override { return Parent(); }

    /// Empties the choice, without the hooks.
    void Enter(bool fromCancel) override;
    bool MayAdvance() const override { return std::ssize(selected) >= MinToSelect(); }
    bool MayCancel() const override { return true; }
    /// Back to the root, which keeps the finished choice.
    SelectionNodePtr NodeToAdvanceTo() const override { return Parent(); }
    std::shared_ptr<core::LocalizableTextVariables> Prompt() const override { return targetInfo.TargetPrompt; }
    data::ReadOnlyAttributes Attributes() const override;

    const core::EntityID& Source() const { return source; }
    const std::vector<std::shared_ptr<net::TargetInfo>>& TargetInfos() const { return targetInfo.Targets; }
    bool SelectionMade() const { return !PreviousSelections().empty(); }

protected:
    /// Called after a choice is added, and after one is removed.
    virtual void select(const core::EntityID& /*entity*/) {}
    virtual void unselect(const core::EntityID& /*entity*/) {}

    bool hasClearableState() const override { return !selected.empty(); }
    void clearState() override;

private:
    core::EntityID source;
    net::MultipleTargetInformation targetInfo;
    /// In the order chosen.
    EntityIDs selected;
    mutable EntityIDs available;
    mutable std::optional<data::ReadOnlyAttributes> attributes;
};

}  // namespace kvr::match
