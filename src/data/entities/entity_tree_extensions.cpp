#include "data/entities/entity_tree_extensions.h"

#include "engine/base/exceptions.h"

namespace kvr::data::FenskEntityComponentExtensions {

namespace {

ReadOnlyVersionedList<EntityPtr> childrenOfChild(const EntityComponent& comp, int index) {
    return comp.Children()[index]->Children();
}

}  // namespace

ReadOnlyVersionedList<EntityPtr> GetAbilities(const EntityComponent& comp) {
    return childrenOfChild(comp, 0);
}

ReadOnlyVersionedList<EntityPtr> GetAllies(const EntityComponent& comp) {
    return childrenOfChild(comp, 1);
}

ReadOnlyVersionedList<EntityPtr> GetUnits(const EntityComponent& comp) {
    return childrenOfChild(comp, 2);
}

ReadOnlyVersionedList<EntityPtr> GetAbilitiesFromParent(const EntityComponent& comp) {
    const EntityPtr parent = comp.Parent();
    if (!parent) throw engine::ArgumentOutOfRangeException("The entity " + comp.ToString() + " has no parent");
    return GetAbilities(*parent);
}

}  // namespace kvr::data::FenskEntityComponentExtensions
