/*
 * Registers the component under a fixed type name, and prints an instance as its type's full name
 * and its ID.
 */
#include "content/archetypes/archetype_component.h"

#include "core/text/format.h"

namespace kvr::content {

void ArchetypeComponent::Describe(engine::Type<ArchetypeComponent>& type) {
    type.Named("kvr.core.archetypes.ArchetypeComponent");
}

std::string ArchetypeComponent::ToString() const {
    return core::Format("[{0}: {1}]", engine::InstanceOf(*this).type->fullName, ArchetypeID);
}

}  // namespace kvr::content
