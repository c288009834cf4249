#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "data/attributes/attribute_sets.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "match/selection/selection_node.h"
#include "net/payloads/selectable_action.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/target_information.h"

// How views and input read and drive the node that the walk stands on. Responders registered for one of these hear
// every entered node that implements it.
namespace kvr::match {

using net::EntityIDs;

/// Choose entities. The lists of `AvailableSelections` and `PreviousSelections` are one list object per node that may
/// be refilled on the next read: copy what you keep.
class IEntityListSelection {
public:
    virtual ~IEntityListSelection() = default;

    virtual const EntityIDs& AvailableSelections() const = 0;
    virtual const EntityIDs& PreviousSelections() const = 0;
    virtual const EntityIDs& ForcedSelections() const = 0;
    virtual void Select(const core::EntityID& entity) = 0;
    virtual void Unselect(const core::EntityID& entity) = 0;
    virtual int MaxToSelect() const = 0;
    virtual int MinToSelect() const = 0;
    /// The node that choosing the entity leads to.
    virtual SelectionNodePtr PeekNode(const core::EntityID& entity) const = 0;
};

using EventEntityListSelection = engine::Event<const std::shared_ptr<IEntityListSelection>&>;

/// How strongly the server suggests each entity.
class IHintedEntitySelection {
public:
    using Strengths = std::vector<net::TargetStrength>;

    virtual ~IHintedEntitySelection() = default;

    virtual net::TargetStrength HintStrength(const core::EntityID& entity) const = 0;
    /// The same list object on every call for one entity.
    virtual const Strengths& HintStrengths(const core::EntityID& entity) const = 0;
    virtual engine::OrderedMap<core::EntityID, Strengths> AllHintStrengths() const = 0;
};

/// The entity pick is skipped when only one entity is on offer.
class IIgnoreFirst {
public:
    virtual ~IIgnoreFirst() = default;
    virtual bool IgnoreFirst() const = 0;
};

/// Choose one action of an entity.
class IActionSelection {
public:
    using ActionPtr = std::shared_ptr<net::SelectableAction>;

    virtual ~IActionSelection() = default;

    virtual std::optional<core::AbilityID> SelectedAbility() const = 0;
    virtual std::vector<ActionPtr> AvailableAbilities() const = 0;
    virtual void Select(const core::AbilityID& ability) = 0;
    virtual void Unselect() = 0;
    /// Throws `InvalidOperationException` for an ability that no action has.
    virtual SelectionNodePtr PeekNode(const core::AbilityID& ability) const = 0;
};

/// Choose one number: a button's index or an amount.
class ISingleIntegerChoice {
public:
    virtual ~ISingleIntegerChoice() = default;

    virtual std::optional<int> SelectedNumber() const = 0;
    virtual void Select(int number) = 0;
    /// The node that this number leads to, or none.
    virtual SelectionNodePtr PeekNode(int number) const = 0;
};

/// A row of buttons.
class ICustomChoice {
public:
    virtual ~ICustomChoice() = default;

    virtual const std::vector<core::LocalizableTextPtr>& Choices() const = 0;
    virtual std::optional<core::EntityID> SourceEntity() const = 0;
};

/// A row of buttons that attribute sets describe.
class IArchetypeCustomChoice {
public:
    virtual ~IArchetypeCustomChoice() = default;

    virtual std::optional<core::EntityID> SourceEntity() const = 0;
    virtual const std::vector<data::ReadOnlyAttributes>& Buttons() const = 0;
};

/// Keep the opening hand, or draw again.
class IMulliganChoice {
public:
    virtual ~IMulliganChoice() = default;

    virtual std::optional<bool> MulliganChoice() const = 0;
    virtual void MakeMulliganChoice(bool mulligan) = 0;
};

/// Entities shown as choices.
class IDetailedCustomChoice {
public:
    virtual ~IDetailedCustomChoice() = default;

    virtual const std::string& ChoiceKind() const = 0;
    virtual const std::vector<std::shared_ptr<net::SerializedEntity>>& Choices() const = 0;
    virtual const std::vector<net::TargetPreference>& ChoicePreferences() const = 0;
    virtual std::optional<core::EntityID> SourceEntity() const = 0;
};

/// A list of entities that first shows the player what it did not know of them.
class IRevealChoice {
public:
    virtual ~IRevealChoice() = default;
    virtual const engine::OrderedMap<core::EntityID, data::ReadOnlyAttributes>& RevealedEntities() const = 0;
};

/// A list of entities shown whole.
class IDetailedRevealChoice {
public:
    using Entities = std::vector<std::shared_ptr<net::SerializedEntity>>;

    virtual ~IDetailedRevealChoice() = default;

    virtual const Entities& RevealedEntities() const = 0;
    virtual const engine::OrderedMap<core::EntityID, int>& ValidTargetCounts() const = 0;
    virtual const engine::OrderedMap<core::EntityID, std::shared_ptr<net::SerializedEntity>>& RevealedEntitiesByID()
        const = 0;
};

/// A number within bounds.
class IIntegerSelection {
public:
    virtual ~IIntegerSelection() = default;

    virtual int Min() const = 0;
    virtual int Max() const = 0;
};

}  // namespace kvr::match
