/*
 * Ends an object's life, either at once or later through the world; an absent reference is passed
 * over.
 */
#include "engine/scene/object.h"

#include "engine/scene/world.h"

namespace kvr::engine {

void Object::destroy() {
    endLife();
    World::Get().Bury(*this);
}

void Destroy(const Ref<Object>& object) {
    if (object) World::Get().DestroyLater(object);
}

void DestroyImmediate(const Ref<Object>& object) {
    if (object) object->destroy();
}

}  // namespace kvr::engine
