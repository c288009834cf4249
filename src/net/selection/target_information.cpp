/*
 * Describes the steps of an offered choice, each a TargetInformation subclass that says what the
 * player may pick, and the separate records used for sub-selections. The base holds what all steps
 * share, and the class name travels with the data so that the right subclass can be told. A small
 * conversion also maps the server's preference hints to the strengths that views and hint maps
 * use.
 */
#include "net/selection/target_information.h"

#include "core/text/string_util.h"
#include "engine/base/exceptions.h"
#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

// The two enums number their values differently, so a cast would not do: ForcedAttacker is 2,
// which as a strength would be Negative instead of Forced. Negative, Enhanced, CanAutoSelect and
// Any never result from this conversion.
TargetStrength TargetPreferenceConversion::PreferenceToStrength(TargetPreference preference) {
    switch (preference) {
        case TargetPreference::Optimal:
            return TargetStrength::Strong;
        case TargetPreference::Suboptimal:
            return TargetStrength::Weak;
        case TargetPreference::ForcedAttacker:
            return TargetStrength::Forced;
        case TargetPreference::Depleted:
            return TargetStrength::Depleted;
        case TargetPreference::Super:
            return TargetStrength::Super;
    }
    // Reached only by a value outside the five named preferences, such as a number cast to the
    // enum. With no default case above, a compiler can warn when a new preference lacks its case.
    throw engine::ArgumentOutOfRangeException("Unsupported TargetPreference: " + core::EnumText(preference));
}

// The mark sits on the base, and the subclasses below do not repeat it.
void TargetInformation::Describe(Type<TargetInformation>& type) {
    type.Mark(TypeHintingAttribute{"name"})
        .Field("selected", &TargetInformation::Selected)
        .Field("accountID", &TargetInformation::AccountID)
        .Field("overrideKind", &TargetInformation::OverrideKind)
        .Field("attributes", &TargetInformation::Attributes)
        .Field("targetPrompt", &TargetInformation::TargetPrompt);
}

std::string TargetInformation::GetKind() const {
    // An override wins whenever it is set, even if it is an empty string.
    return OverrideKind ? *OverrideKind : engine::InstanceOf(*this).type->name;
}

std::string TargetInformation::ToString() const {
    return "[" + engine::InstanceOf(*this).type->name + "]";
}

void EntityListTargetInformation::Describe(Type<EntityListTargetInformation>& type) {
    type.Base<TargetInformation>()
        .Field("validTargets", &EntityListTargetInformation::ValidTargets)
        .Field("numberToSelect", &EntityListTargetInformation::NumberToSelect)
        .Field("forced", &EntityListTargetInformation::Forced)
        .Field("minimumToSelect", &EntityListTargetInformation::MinimumToSelect)
        .Field("hintTargetMap", &EntityListTargetInformation::HintTargetMap);
}

std::string EntityListTargetInformation::ToString() const {
    return "[EntityListTargetInformation] ValidTargets " + core::StringUtil::JoinString(ValidTargets, ", ");
}

// The id lists are copied, but TargetPrompt is a shared pointer, so changes to the prompt show in
// both. The result is a plain entity list even when called on a derived reveal step, whose extra
// fields are not carried over.
std::shared_ptr<EntityListTargetInformation> EntityListTargetInformation::Clone() const {
    return std::make_shared<EntityListTargetInformation>(*this);
}

void RevealEntityListTargetInformation::Describe(Type<RevealEntityListTargetInformation>& type) {
    type.Base<EntityListTargetInformation>()
        .Field("allTargets", &RevealEntityListTargetInformation::AllTargets)
        .Field("undoTarget", &RevealEntityListTargetInformation::UndoTarget)
        .Field("revealEntities", &RevealEntityListTargetInformation::RevealEntities);
}

// Lists all the entities before the valid ones, so the text shows which of them cannot be chosen.
std::string RevealEntityListTargetInformation::ToString() const {
    return "[RevealEntityListTargetInformation] AllTargets " + core::StringUtil::JoinString(AllTargets, ", ") +
           ", ValidTargets " + core::StringUtil::JoinString(ValidTargets, ", ");
}

void RevealDetailedEntityListTargetInformation::Describe(Type<RevealDetailedEntityListTargetInformation>& type) {
    type.Base<EntityListTargetInformation>()
        .Field("validTargetEntities", &RevealDetailedEntityListTargetInformation::ValidTargetEntities)
        .Field("validTargetCounts", &RevealDetailedEntityListTargetInformation::ValidTargetCounts);
}

// Bounds a number instead of listing targets, and Forced starts out true, unlike in the entity
// list.
void XTargetInformation::Describe(Type<XTargetInformation>& type) {
    type.Base<TargetInformation>()
        .Field("forced", &XTargetInformation::Forced)
        .Field("min", &XTargetInformation::Min)
        .Field("max", &XTargetInformation::Max);
}

void CustomChoiceTargetInformation::Describe(Type<CustomChoiceTargetInformation>& type) {
    type.Base<TargetInformation>()
        .Field("sortType", &CustomChoiceTargetInformation::SortType)
        .Field("choices", &CustomChoiceTargetInformation::Choices)
        .Field("titles", &CustomChoiceTargetInformation::Titles);
}

// Needs no class name in the data, because nothing derives from it here and its holder names the
// exact type.
void Grouping::Describe(Type<Grouping>& type) {
    type.Field("items", &Grouping::Items);
}

// Uses the same keys as the entity list but does not derive from it, so code that handles entity
// lists will not accept it. Its valid targets are groups, while the hint map still lists single
// entity ids.
void EntityGroupingTargetInformation::Describe(Type<EntityGroupingTargetInformation>& type) {
    type.Base<TargetInformation>()
        .Field("validTargets", &EntityGroupingTargetInformation::ValidTargets)
        .Field("numberToSelect", &EntityGroupingTargetInformation::NumberToSelect)
        .Field("forced", &EntityGroupingTargetInformation::Forced)
        .Field("minimumToSelect", &EntityGroupingTargetInformation::MinimumToSelect)
        .Field("hintTargetMap", &EntityGroupingTargetInformation::HintTargetMap);
}

// Carries its own class mark because it is a separate polymorphic base, unrelated to
// TargetInformation.
void TargetInfo::Describe(Type<TargetInfo>& type) {
    type.Mark(TypeHintingAttribute{"name"})
        .Field("entity", &TargetInfo::Entity)
        .Field("noDupe", &TargetInfo::NoDupe)
        .Field("pickFirst", &TargetInfo::PickFirst);
}

// Not a TargetInformation either: it repeats the prompt, account and attributes itself, and has
// neither a selected flag nor an override kind.
void MultipleTargetInformation::Describe(Type<MultipleTargetInformation>& type) {
    type.Field("targetPrompt", &MultipleTargetInformation::TargetPrompt)
        .Field("targets", &MultipleTargetInformation::Targets)
        .Field("numberToSelect", &MultipleTargetInformation::NumberToSelect)
        .Field("mustBeSelectedAlone", &MultipleTargetInformation::MustBeSelectedAlone)
        .Field("accountID", &MultipleTargetInformation::AccountID)
        .Field("attributes", &MultipleTargetInformation::Attributes);
}

}  // namespace kvr::net
