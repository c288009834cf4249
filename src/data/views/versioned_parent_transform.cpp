/*
 * Keeps a version that moves when the object's children change, and can hand the change to the
 * nearest such component above. The parent is remembered together with the transform it was found
 * from, so both are looked up again when the object has moved.
 */
#include "data/views/versioned_parent_transform.h"

namespace kvr::data {

void VersionedParentTransform::Describe(engine::Type<VersionedParentTransform>& type) {
    type.Base<Component>()
        .Field("propagateUpHierarchy", &VersionedParentTransform::propagateUpHierarchy)
        .Operation("ChildrenChanged", &VersionedParentTransform::ChildrenChanged)
        .Operation("OnTransformChanged", &VersionedParentTransform::OnTransformChanged);
}

void VersionedParentTransform::OnStart() {
    findParent();
    // Earlier changes may have found no parent to go to. One call makes up for them: after three
    // changes the parent's version still rises by 1.
    if (version != 0 && parent) parent->ChildrenChanged();
    initialized = true;
}

void VersionedParentTransform::ChildrenChanged() {
    ++version;
    // Objects that were moved without `OnTransformChanged` may remember each other, and would pass it round for ever.
    if (std::exchange(propagating, true)) return;
    if (propagateUpHierarchy && parent) parent->ChildrenChanged();
    propagating = false;
}

void VersionedParentTransform::OnTransformChanged() {
    if (transform().Parent() == cachedTransformParent) return;
    findParent();
    if (propagateUpHierarchy && parent) parent->ChildrenChanged();
}

void VersionedParentTransform::findParent() {
    cachedTransformParent = transform().Parent();
    // The transform is remembered even without propagation, since OnTransformChanged compares
    // against it.
    if (!propagateUpHierarchy) return;
    // The search starts one object higher, as it would otherwise find this component itself.
    parent = cachedTransformParent
                 ? cachedTransformParent->sceneObject().GetComponentInParent<VersionedParentTransform>()
                 : nullptr;
}

}  // namespace kvr::data
