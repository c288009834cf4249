/*
 * Registers the collection type and the messages about card counts, opened products and item
 * changes with the engine's type registry, in one call.
 */
#include "net/collection/register_types.h"

#include "engine/types/type_registry.h"
#include "net/collection/collection.h"
#include "net/collection/collection_messages.h"

namespace kvr::net {

void RegisterCollectionTypes() {
    using engine::Types::Register;
    Register<Collection, CollectionCountFound, ProductsOpened>();
    Register<ItemsAddedToCollection, ItemsRemovedFromCollection, ItemsRemovedFromCollectionById>();
}

}  // namespace kvr::net
