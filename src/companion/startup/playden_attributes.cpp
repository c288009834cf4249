/*
 * Builds the attribute table from the rules engine's definitions and three framework keys, and
 * gives unknown keys a permissive type.
 */
#include "companion/startup/playden_attributes.h"

#include "data/attributes/core_attributes.h"
#include "engine/base/log.h"

namespace kvr::companion {

using namespace data;

PlaydenAttributes::PlaydenAttributes()
    : AttributeTable(
          {RVAttributes::DefinitionsList(),
           {&CoreAttributes::AbilityIDAttribute, &CoreAttributes::EntityIDAttribute, &CoreAttributes::ArchID}}) {}

const engine::TypeInfo& PlaydenAttributes::GetAttributeType(int key) const {
    // Tested first, so that the base class is asked only about keys in the table.
    if ((*this)[key]) return AttributeTable::GetAttributeType(key);
    engine::Log::Warning("Unknown attribute " + std::to_string(key));
    return engine::TypeOf<engine::Value>();
}

}  // namespace kvr::companion
