#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/payloads/selectable_action.h"
#include "net/records/game_message.h"
#include "net/selection/target_information.h"

/// The choices that a match's server offers the player. Each offer carries a counter, which its one answer echoes.
namespace kvr::net {

/// Offers and answers: the number by which an answer finds its offer.
class ISelectionCounter {
public:
    virtual ~ISelectionCounter() = default;
    virtual int GetCounter() const = 0;
};

/// Offers that carry free parameters.
class ISelectionParams {
public:
    virtual ~ISelectionParams() = default;
    virtual const engine::Value::Map& Params() const = 0;
};

/// The base of every offer.
struct SelectionMessage : GameMessage, ISelectionCounter {
    static void Describe(engine::Type<SelectionMessage>& type);

    int GetCounter() const override { return Counter; }

    int Counter = 0;
    std::shared_ptr<core::LocalizableTextVariables> Prompt;
    std::int64_t OfferLength = 0;
    std::optional<data::SerializableAttributes> Attributes;
};

using TargetPreferenceOf = std::pair<core::EntityID, TargetPreference>;

/// Pick one entity, then the targets of its steps.
struct SelectionWithTargetsRequired : SelectionMessage, ISelectionParams {
    static void Describe(engine::Type<SelectionWithTargetsRequired>& type);

    const engine::Value::Map& Params() const override { return SelectionParams; }
    std::string ToString() const override;

    engine::OrderedMap<core::EntityID, TargetInformations> TargetMap;
    std::vector<TargetPreferenceOf> TargetPreferences;
    bool Forced = false;
    std::optional<std::string> TargetType;
    /// Skip the pick when only one entity is on offer.
    bool IgnoreFirst = false;
    engine::Value::Map SelectionParams;
    std::optional<core::EntityID> SourceID;
};

/// One entity with one of its actions.
struct TargetsAndActions {
    static void Describe(engine::Type<TargetsAndActions>& type);

    std::optional<core::EntityID> EntityID;
    std::shared_ptr<net::SelectableAction> SelectableAction;
    TargetInformations TargetInfoLst;
};

/// Pick an entity, then one of its actions, then that action's targets.
struct SelectionWithTargetsAndActionsRequired : SelectionMessage, ISelectionParams {
    static void Describe(engine::Type<SelectionWithTargetsAndActionsRequired>& type);

    using ActionTargets = engine::OrderedMap<std::shared_ptr<SelectableAction>, TargetInformations>;

    const engine::Value::Map& Params() const override { return SelectionParams; }
    /// By entity, each of its actions with the action's steps, in row order.
    const engine::OrderedMap<core::EntityID, ActionTargets>& AbilityMap() const;
    /// By entity, its actions in row order.
    const engine::OrderedMap<core::EntityID, std::vector<std::shared_ptr<SelectableAction>>>& ActionsByEntity() const;

    std::vector<TargetsAndActions> TargetMap;
    std::vector<TargetPreferenceOf> TargetPreferences;
    bool forced = false;
    std::optional<std::string> TargetType;
    engine::Value::Map SelectionParams;

private:
    void derive() const;

    mutable std::optional<engine::OrderedMap<core::EntityID, ActionTargets>> abilityMap;
    mutable std::optional<engine::OrderedMap<core::EntityID, std::vector<std::shared_ptr<SelectableAction>>>>
        actionsByEntity;
};

/// Finish a sub-selection for several entities, then answer for all at once.
struct MultipleSelectionWithTargetsRequired : SelectionMessage {
    static void Describe(engine::Type<MultipleSelectionWithTargetsRequired>& type);

    EntityIDs ForcedTargets;
    engine::OrderedMap<core::EntityID, MultipleTargetInformation> TargetMap;
    bool Forced = false;
};

/// Keep the opening hand, or not.
struct MulliganChoiceRequired : SelectionMessage {};

/// Pick one of several buttons.
struct CustomChoiceRequired : SelectionMessage {
    static void Describe(engine::Type<CustomChoiceRequired>& type);
    std::string ToString() const override;

    std::optional<std::string> SortType;
    std::vector<core::LocalizableTextPtr> Buttons;
    std::optional<core::EntityID> SourceEntity;
    std::optional<std::string> Kind;
};

/// Pick one of several buttons that attribute sets describe.
struct ArchetypeCustomChoiceRequired : SelectionMessage, ISelectionParams {
    static void Describe(engine::Type<ArchetypeCustomChoiceRequired>& type);

    const engine::Value::Map& Params() const override { return SelectionParams; }

    std::vector<data::SerializableAttributes> Buttons;
    std::optional<core::EntityID> SourceEntity;
    std::optional<std::string> Kind;
    engine::Value::Map SelectionParams;
    std::optional<bool> Forced;
};

/// Pick one of several entities shown as choices, then the chosen one's steps.
struct CustomChoiceWithTargetsRequired : SelectionMessage, ISelectionParams {
    static void Describe(engine::Type<CustomChoiceWithTargetsRequired>& type);

    const engine::Value::Map& Params() const override { return SelectionParams; }

    bool Forced = false;
    bool IgnoreFirst = false;
    std::optional<std::string> ChoiceKind;
    std::vector<std::shared_ptr<SerializedEntity>> Choices;
    std::vector<TargetInformations> ChoiceTargets;
    std::vector<TargetPreference> TargetPreferences;
    std::optional<core::EntityID> SourceEntity;
    engine::Value::Map SelectionParams;
};

/// Pick a number up to `Amount`.
struct IntChoiceRequired : SelectionMessage {
    static void Describe(engine::Type<IntChoiceRequired>& type);
    std::string ToString() const override;

    int Amount = 0;
    int Min = 0;
    std::optional<core::EntityID> SourceEntity;
    std::optional<std::string> Kind;
    bool Forced = true;
};

/// The server closes the open offer.
struct SelectionFinished : GameMessage {};

}  // namespace kvr::net
