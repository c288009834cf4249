/*
 * Defines the framework's attribute keys as constants that pair a number with a value type.
 */
#include "data/attributes/core_attributes.h"

namespace kvr::data::CoreAttributes {

// With constinit the object is ready before any dynamic initialization, so static objects
// elsewhere can use it in any order. Each number must stay unique, as AttributeTable throws on a
// repeated key.
constinit const AttributeDefinition<std::optional<core::ArchetypeID>> ArchID(10000);
constinit const AttributeDefinition<SharedList<core::ArchetypeID>> ReferencedArchetypeIDs(10001);
constinit const TextDefinition Name(10140);
constinit const IntDefinition ClientStorageVersion(10497);
// List values compare by identity: another list with equal items counts as different.
constinit const AttributeDefinition<SharedList<std::shared_ptr<RewardDefinition>>> Rewards(10630);
constinit const StringDefinition SteamID(100065);
constinit const AttributeDefinition<std::optional<core::EntityID>> EntityIDAttribute(979797);
constinit const AttributeDefinition<std::optional<core::AbilityID>> AbilityIDAttribute(989898);

constinit const AttributeDefinition<std::optional<core::EntityID>> ForceSelectionStepOne(100050);
constinit const AttributeDefinition<std::optional<core::EntityID>> ForceSelectionStepTwo(100051);
constinit const AttributeDefinition<std::optional<core::EntityID>> FilterSelectionStepOne(100052);
constinit const AttributeDefinition<std::optional<core::EntityID>> FilterSelectionStepTwo(100053);
// Plain int, bool and string definitions are looked up by key on a concrete set, so the registry
// or the set must know them.
constinit const IntDefinition ForceIntChoice(100054);
constinit const IntDefinition FilterIntChoice(100055);
// Three states are possible: absent, false and true. A freshly made attribute is absent, not
// false.
constinit const BoolDefinition FilterDone(100056);
constinit const BoolDefinition ForceDone(100057);

constinit const StringDefinition TutorialScriptType(100058);
constinit const StringDefinition DialogType(100059);
constinit const BoolDefinition Blocking(100060);
constinit const StringDefinition TutorialVisualHighlight(100061);
constinit const IntDefinition TutorialID(100062);
constinit const AttributeDefinition<SharedList<int>> TutorialEventTriggers(100063);

}  // namespace kvr::data::CoreAttributes
