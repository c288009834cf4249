/*
 * Keeps the enabled drawables in one shared list, which the drawing order is made from.
 */
#include "engine/drawing/drawable.h"

#include "engine/drawing/camera.h"
#include "engine/drawing/enabled_list.h"

namespace kvr::engine {

void Drawable::Describe(Type<Drawable>& type) {
    type.Base<Component>().Field("sortingOrder", &Drawable::sortingOrder);
}

const std::vector<Ref<Drawable>>& Drawable::All() {
    return EnabledList<Drawable>::All();
}
// An override that does not call this one leaves its drawable out of the list, so it is not drawn.
void Drawable::OnEnable() {
    EnabledList<Drawable>::Join(*this);
}
void Drawable::OnDisable() {
    EnabledList<Drawable>::Leave(*this);
}

// Without a camera the answer is no, so a class that belongs in the overlay must override this.
bool Drawable::IsShownBy(const Camera* camera) const {
    return camera && camera->Sees(sceneObject().layer);
}

}  // namespace kvr::engine
