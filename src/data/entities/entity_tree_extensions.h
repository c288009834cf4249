#pragma once

#include <optional>

#include "data/entities/entity_component.h"

namespace kvr::data {

/// Navigation over the mirror's entity tree, for entities whose children follow the fixed layout of abilities,
/// allies and units. An index past the children throws
/// `ArgumentOutOfRangeException`, as does a missing parent.
namespace FenskEntityComponentExtensions {

/// The children of the entity's child at index 0.
ReadOnlyVersionedList<EntityPtr> GetAbilities(const EntityComponent& comp);
/// At index 1.
ReadOnlyVersionedList<EntityPtr> GetAllies(const EntityComponent& comp);
/// At index 2.
ReadOnlyVersionedList<EntityPtr> GetUnits(const EntityComponent& comp);
/// The abilities of the entity's parent.
ReadOnlyVersionedList<EntityPtr> GetAbilitiesFromParent(const EntityComponent& comp);

/// The first attribute for `def` that has a value, from the entity up through its parents; none at the root.
template <class T>
ReadOnlyAttributeOf<T> GetAttributeInParent(EntityPtr comp, const AttributeDefinition<T>& def) {
    for (; comp; comp = comp->Parent()) {
        ReadOnlyAttributeOf<T> attribute = comp->GetAttribute(def);
        if (attribute && static_cast<bool>(attribute->Value())) return attribute;
    }
    return nullptr;
}

/// The first entity, from this one up through its parents, whose attribute for `def` holds `val`.
template <class T>
EntityPtr GetComponentInParentWith(EntityPtr comp, const AttributeDefinition<std::optional<T>>& def, const T& val) {
    for (; comp; comp = comp->Parent()) {
        const ReadOnlyAttributeOf<std::optional<T>> attribute = comp->GetAttribute(def);
        if (attribute && attribute->Value() == val) return comp;
    }
    return nullptr;
}

}  // namespace FenskEntityComponentExtensions
}  // namespace kvr::data
