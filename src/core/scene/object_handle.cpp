#include "core/scene/object_handle.h"

#include "engine/scene/instantiate.h"

namespace kvr::core {

ObjectHandle::ObjectHandle(const engine::Tracked* named)
    : object(engine::SceneObjectOf(named)),
      namedByTransform(dynamic_cast<const engine::Transform*>(named) != nullptr) {}

}  // namespace kvr::core
