#pragma once

#include <boost/describe/enum.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "data/attributes/serializable_attributes.h"
#include "engine/base/ordered_map.h"
#include "net/records/serialized_game_state.h"

/// The steps of a choice that the server offers: what each asks of the player.
namespace kvr::net {

/// The server's hint for an entity or a choice.
BOOST_DEFINE_ENUM_CLASS(TargetPreference, Optimal, Suboptimal, ForcedAttacker, Depleted, Super)

/// How strongly a view suggests a target.
BOOST_DEFINE_ENUM_CLASS(TargetStrength, Strong, Weak, Negative, Forced, Enhanced, Depleted, Super, CanAutoSelect, Any)

namespace TargetPreferenceConversion {

/// Throws `ArgumentOutOfRangeException` for a preference that has no strength.
TargetStrength PreferenceToStrength(TargetPreference preference);

}  // namespace TargetPreferenceConversion

using EntityIDs = std::vector<core::EntityID>;
using HintTargetMap = engine::OrderedMap<TargetStrength, EntityIDs>;

/// One step of a choice. Its class travels as "name".
struct TargetInformation {
    static void Describe(engine::Type<TargetInformation>& type);
    virtual ~TargetInformation() = default;

    /// "overrideKind" when the server sent one, else the class name.
    std::string GetKind() const;
    virtual std::string ToString() const;

    /// A step that is not selected is not asked and gives no response.
    bool Selected = true;
    std::optional<core::AccountID> AccountID;
    std::optional<std::string> OverrideKind;
    std::optional<data::SerializableAttributes> Attributes;
    std::shared_ptr<core::LocalizableTextVariables> TargetPrompt;
};

using TargetInformationPtr = std::shared_ptr<TargetInformation>;
using TargetInformations = std::vector<TargetInformationPtr>;

/// Choose entities among the valid ones.
struct EntityListTargetInformation : TargetInformation {
    static void Describe(engine::Type<EntityListTargetInformation>& type);
    std::string ToString() const override;
    /// Shares what the fields point at.
    std::shared_ptr<EntityListTargetInformation> Clone() const;

    EntityIDs ValidTargets;
    /// -1: no upper limit.
    int NumberToSelect = 0;
    bool Forced = false;
    /// -1: the smaller of `NumberToSelect` and the number of valid targets.
    int MinimumToSelect = 0;
    net::HintTargetMap HintTargetMap;
};

/// An entity list that first shows the player entities it did not know.
struct RevealEntityListTargetInformation : EntityListTargetInformation {
    static void Describe(engine::Type<RevealEntityListTargetInformation>& type);
    std::string ToString() const override;

    EntityIDs AllTargets;
    std::optional<core::EntityID> UndoTarget;
    engine::OrderedMap<core::EntityID, data::SerializableAttributes> RevealEntities;
};

/// An entity list that shows whole entities.
struct RevealDetailedEntityListTargetInformation : EntityListTargetInformation {
    static void Describe(engine::Type<RevealDetailedEntityListTargetInformation>& type);

    std::vector<std::shared_ptr<SerializedEntity>> ValidTargetEntities;
    engine::OrderedMap<core::EntityID, int> ValidTargetCounts;
};

/// Choose a number.
struct XTargetInformation : TargetInformation {
    static void Describe(engine::Type<XTargetInformation>& type);

    bool Forced = true;
    int Min = 0;
    int Max = 0;
};

/// Choose a button.
struct CustomChoiceTargetInformation : TargetInformation {
    static void Describe(engine::Type<CustomChoiceTargetInformation>& type);

    std::optional<std::string> SortType;
    std::vector<core::LocalizableTextPtr> Choices;
    std::vector<core::LocalizableTextPtr> Titles;
};

/// Entities that are chosen together.
struct Grouping {
    static void Describe(engine::Type<Grouping>& type);

    EntityIDs Items;
};

/// Choose groups of entities. Groups are told apart by identity.
struct EntityGroupingTargetInformation : TargetInformation {
    static void Describe(engine::Type<EntityGroupingTargetInformation>& type);

    std::vector<std::shared_ptr<Grouping>> ValidTargets;
    int NumberToSelect = 0;
    bool Forced = false;
    int MinimumToSelect = 0;
    net::HintTargetMap HintTargetMap;
};

/// One target of a sub-selection. Its class travels as "name".
struct TargetInfo {
    static void Describe(engine::Type<TargetInfo>& type);
    virtual ~TargetInfo() = default;

    std::optional<core::EntityID> Entity;
    bool NoDupe = false;
    bool PickFirst = false;
};

/// The sub-selection of one entity of a `MultipleSelectionWithTargetsRequired`.
struct MultipleTargetInformation {
    static void Describe(engine::Type<MultipleTargetInformation>& type);

    std::shared_ptr<core::LocalizableTextVariables> TargetPrompt;
    std::vector<std::shared_ptr<TargetInfo>> Targets;
    /// -1: all targets.
    int NumberToSelect = 0;
    bool MustBeSelectedAlone = false;
    std::optional<core::AccountID> AccountID;
    std::optional<data::SerializableAttributes> Attributes;
};

}  // namespace kvr::net
