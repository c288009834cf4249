#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "match/selection/choice_interfaces.h"
#include "match/selection/target_info_node.h"

// The kinds of target step: entities from a list, a number, a button, entities after a reveal, groups of entities.
namespace kvr::match {

/// Choose entities among the valid ones.
class EntityListTargetNode : public TargetInfoNode, public IHintedEntitySelection, public IEntityListSelection {
public:
    EntityListTargetNode(std::shared_ptr<net::EntityListTargetInformation> step, bool mayCancel,
                         std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                         net::TargetInformations following, std::string kind);

    /// None once "numberToSelect" are chosen.
    const EntityIDs& AvailableSelections() const override;
    /// In the order chosen.
    const EntityIDs& PreviousSelections() const override { return previousSelections; }
    const EntityIDs& ForcedSelections() const override;
    /// Throws `InvalidOperationException` for an entity that is not available.
    void Select(const core::EntityID& entity) override;
    /// Throws `InvalidOperationException` for an entity that is not chosen.
    void Unselect(const core::EntityID& entity) override;
    int MaxToSelect() const override { return step().NumberToSelect; }
    /// "minimumToSelect", or for -1 the smaller of "numberToSelect" and the number of valid targets.
    int MinToSelect() const override;
    SelectionNodePtr PeekNode(const core::EntityID&) const override { return NodeToAdvanceTo(); }

    /// Of the first hint that names the entity; `Weak` when none does.
    net::TargetStrength HintStrength(const core::EntityID& entity) const override;
    const Strengths& HintStrengths(const core::EntityID& entity) const override;
    engine::OrderedMap<core::EntityID, Strengths> AllHintStrengths() const override;

protected:
    const net::EntityListTargetInformation& step() const { return *entityList; }

    bool satisfied() const override;
    bool hasClearableState() const override { return !previousSelections.empty(); }
    void clearState() override;
    net::TargetResponsePtr getResponse() const override;

private:
    std::shared_ptr<net::EntityListTargetInformation> entityList;
    EntityIDs availableSelections;
    EntityIDs previousSelections;
    mutable std::unordered_map<core::EntityID, Strengths> cachedHints;
};

/// An entity list that first shows the player what it did not know of some entities.
class RevealEntityListTargetInfoNode final : public EntityListTargetNode, public IRevealChoice {
public:
    RevealEntityListTargetInfoNode(std::shared_ptr<net::RevealEntityListTargetInformation> step, bool mayCancel,
                                   std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                                   net::TargetInformations following, std::string kind);

    const engine::OrderedMap<core::EntityID, data::ReadOnlyAttributes>& RevealedEntities() const override {
        return revealed;
    }
    const EntityIDs& AllTargets() const { return reveal->AllTargets; }

private:
    std::shared_ptr<net::RevealEntityListTargetInformation> reveal;
    engine::OrderedMap<core::EntityID, data::ReadOnlyAttributes> revealed;
};

/// An entity list that shows whole entities.
class RevealDetailedEntityListTargetInfoNode final : public EntityListTargetNode, public IDetailedRevealChoice {
public:
    RevealDetailedEntityListTargetInfoNode(std::shared_ptr<net::RevealDetailedEntityListTargetInformation> step,
                                           bool mayCancel, std::weak_ptr<ISelectionRoot> root,
                                           std::weak_ptr<ISelectionNode> parent, net::TargetInformations following,
                                           std::string kind);

    const Entities& RevealedEntities() const override { return reveal->ValidTargetEntities; }
    const engine::OrderedMap<core::EntityID, int>& ValidTargetCounts() const override {
        return reveal->ValidTargetCounts;
    }
    /// Made at the first call; of two entities with one id the first counts.
    const engine::OrderedMap<core::EntityID, std::shared_ptr<net::SerializedEntity>>& RevealedEntitiesByID()
        const override;

private:
    std::shared_ptr<net::RevealDetailedEntityListTargetInformation> reveal;
    mutable std::optional<engine::OrderedMap<core::EntityID, std::shared_ptr<net::SerializedEntity>>> byID;
};

/// Choose a number, within bounds that the server checks.
class XTargetNode final : public TargetInfoNode, public IIntegerSelection, public ISingleIntegerChoice {
public:
    XTargetNode(std::shared_ptr<net::XTargetInformation> step, bool mayCancel, std::weak_ptr<ISelectionRoot> root,
                std::weak_ptr<ISelectionNode> parent, net::TargetInformations following, std::string kind);

    std::optional<int> SelectedNumber() const override { return selectedNumber; }
    void Select(int number) override { selectedNumber = number; }
    SelectionNodePtr PeekNode(int) const override { return NodeToAdvanceTo(); }
    int Min() const override { return number->Min; }
    int Max() const override { return number->Max; }

protected:
    bool satisfied() const override { return !number->Forced || selectedNumber.has_value(); }
    bool hasClearableState() const override { return selectedNumber.has_value(); }
    void clearState() override { selectedNumber.reset(); }
    /// -1 when no number was chosen.
    net::TargetResponsePtr getResponse() const override;

private:
    std::shared_ptr<net::XTargetInformation> number;
    std::optional<int> selectedNumber;
};

/// Press one of several buttons.
class CustomChoiceInfoNode final : public TargetInfoNode, public ICustomChoice, public ISingleIntegerChoice {
public:
    CustomChoiceInfoNode(std::shared_ptr<net::CustomChoiceTargetInformation> step, bool mayCancel,
                         std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                         net::TargetInformations following, std::string kind);

    std::optional<int> SelectedNumber() const override { return selectedNumber; }
    void Select(int number) override { selectedNumber = number; }
    SelectionNodePtr PeekNode(int) const override { return NodeToAdvanceTo(); }
    const std::vector<core::LocalizableTextPtr>& Choices() const override { return choice->Choices; }
    const std::vector<core::LocalizableTextPtr>& Titles() const { return choice->Titles; }
    /// Throws `InvalidOperationException`: a button step has none.
    std::optional<core::EntityID> SourceEntity() const override;

protected:
    bool satisfied() const override { return selectedNumber.has_value(); }
    bool hasClearableState() const override { return selectedNumber.has_value(); }
    void clearState() override { selectedNumber.reset(); }
    /// -1 when no button was pressed.
    net::TargetResponsePtr getResponse() const override;

private:
    std::shared_ptr<net::CustomChoiceTargetInformation> choice;
    std::optional<int> selectedNumber;
};

/// Choose groups of entities; groups are told apart by identity.
class EntityGroupingTargetNode final : public TargetInfoNode {
public:
    using GroupingPtr = std::shared_ptr<net::Grouping>;

    EntityGroupingTargetNode(std::shared_ptr<net::EntityGroupingTargetInformation> step, bool mayCancel,
                             std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                             net::TargetInformations following, std::string kind);

    const std::vector<GroupingPtr>& Available() const { return available; }
    const std::vector<GroupingPtr>& Selections() const { return selections; }
    /// Throws `InvalidOperationException` for a grouping that is not available.
    void Select(const GroupingPtr& grouping);
    /// Throws `InvalidOperationException` for a grouping that is not chosen.
    void Unselect(const GroupingPtr& grouping);

protected:
    bool satisfied() const override;
    bool hasClearableState() const override { return !selections.empty(); }
    void clearState() override;
    /// The items of the chosen groupings, grouping after grouping in the order chosen.
    net::TargetResponsePtr getResponse() const override;

private:
    std::shared_ptr<net::EntityGroupingTargetInformation> grouping;
    std::vector<GroupingPtr> available;
    std::vector<GroupingPtr> selections;
};

}  // namespace kvr::match
