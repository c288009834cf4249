#include "core/scene/scene_object_interfaces.h"

namespace kvr::core {

engine::SceneObject& ISceneObject::GetSceneObject() const {
    const auto* component = dynamic_cast<const engine::Component*>(this);
    if (!component) throw engine::NotSupportedException("Only a component has a scene object of its own.");
    return component->sceneObject();
}

}  // namespace kvr::core
