#pragma once

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_definition.h"
#include "data/attributes/reward_definition.h"

/// The framework's own attribute keys. They are stored and sent, so their numbers never change.
namespace kvr::data::CoreAttributes {

extern const AttributeDefinition<std::optional<core::ArchetypeID>> ArchID;
extern const AttributeDefinition<SharedList<core::ArchetypeID>> ReferencedArchetypeIDs;
extern const TextDefinition Name;
extern const IntDefinition ClientStorageVersion;
extern const AttributeDefinition<SharedList<std::shared_ptr<RewardDefinition>>> Rewards;
extern const StringDefinition SteamID;
extern const AttributeDefinition<std::optional<core::EntityID>> EntityIDAttribute;
extern const AttributeDefinition<std::optional<core::AbilityID>> AbilityIDAttribute;

// What a tutorial allows a player to select.
extern const AttributeDefinition<std::optional<core::EntityID>> ForceSelectionStepOne;
extern const AttributeDefinition<std::optional<core::EntityID>> ForceSelectionStepTwo;
extern const AttributeDefinition<std::optional<core::EntityID>> FilterSelectionStepOne;
extern const AttributeDefinition<std::optional<core::EntityID>> FilterSelectionStepTwo;
extern const IntDefinition ForceIntChoice;
extern const IntDefinition FilterIntChoice;
extern const BoolDefinition FilterDone;
extern const BoolDefinition ForceDone;

// The steps of a tutorial's script.
extern const StringDefinition TutorialScriptType;
extern const StringDefinition DialogType;
extern const BoolDefinition Blocking;
extern const StringDefinition TutorialVisualHighlight;
extern const IntDefinition TutorialID;
extern const AttributeDefinition<SharedList<int>> TutorialEventTriggers;

}  // namespace kvr::data::CoreAttributes
