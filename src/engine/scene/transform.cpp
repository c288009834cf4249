/*
 * Keeps a tree of local poses and derives world poses from it on demand. A change to a local value
 * marks the cached matrices stale down the tree, and the next read rebuilds them through the
 * parents. World-space setters convert into the parent's space and then use the local setters, so
 * one path does the marking. Reparenting moves a transform between sibling lists, which for roots
 * live in the World, restores its pose, and only then calls handlers.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/scene/world.h"

namespace kvr::engine {
namespace {

/// Under a parent that is flat along an axis no scale can undo that, so the axis keeps the one it has.
Vector3 scaleWithin(Vector3 worldScale, Vector3 parentScale, Vector3 fallback) {
    // The fallback doubles as the result: world scale (6, 6, 6) under parent scale (2, 0, 3) with
    // fallback (1, 5, 1) gives (3, 5, 2).
    for (int axis = 0; axis < 3; ++axis) {
        if (parentScale[axis] != 0) fallback[axis] = worldScale[axis] / parentScale[axis];
    }
    return fallback;
}

}  // namespace

void Transform::Describe(Type<Transform>& type) {
    type.Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Shortcut("eulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

void Transform::SetLocalPosition(Vector3 position) {
    // The exchange yields the old value, so writing an equal position leaves the caches and the
    // World's pose counter alone.
    if (std::exchange(localPosition, position) != position) poseChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation == localRotation) return;
    // Compared again once normalised, because a rotation that differs from the stored one only in
    // length is no change.
    rotation = Normalized(rotation);
    if (std::exchange(localRotation, rotation) != rotation) poseChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (std::exchange(localScale, scale) != scale) poseChanged();
}

void Transform::SetPosition(Vector3 position) {
    // The parent's whole matrix counts, scale included: under a parent at x = 10 with scale 2,
    // world x = 14 becomes local x = 2.
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(parent ? Inverse(parent->Rotation()) * Normalized(rotation) : rotation);
}

Vector3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::TakeWorldPose(const Pose& pose) {
    SetPosition(pose.position);
    SetRotation(pose.rotation);
    SetLocalScale(parent ? scaleWithin(pose.scale, parent->LossyScale(), localScale) : pose.scale);
}

const Matrix4& Transform::LocalToWorld() const {
    // Asking the parent first refreshes every ancestor too, so a fresh matrix never hangs below a
    // stale one. poseChanged relies on that.
    if (std::exchange(localToWorldIsStale, false)) {
        localToWorld = TRS(localPosition, localRotation, localScale);
        if (parent) localToWorld = parent->LocalToWorld() * localToWorld;
    }
    return localToWorld;
}

const Matrix4& Transform::WorldToLocal() const {
    // Fresh only while the forward matrix is: a stale forward matrix marks it stale too.
    if (localToWorldIsStale || worldToLocalIsStale) {
        worldToLocal = Inverse(LocalToWorld());
        worldToLocalIsStale = false;
    }
    return worldToLocal;
}

void Transform::SetParent(const Ref<Transform>& newParent, Keep keep) {
    if (newParent == parent) return;
    // All checks come before the first change, so a throw leaves the tree as it was. IsChildOf
    // also counts the transform itself, which rules out self-parenting.
    if (newParent && newParent->IsChildOf(*this)) throw ArgumentException("An object cannot be put below itself.");
    if (sceneObject().isTemplate || (newParent && newParent->sceneObject().isTemplate)) {
        throw InvalidOperationException("A template cannot be rearranged; instantiate it first.");
    }
    // Read while the old parent is still attached; leaveParent clears it.
    const Pose pose = WorldPose();
    const Ref<Transform> oldParent = parent;

    // Must run before leaveParent, as Root() climbs through the old parent. A child detached from
    // a kept root stays kept as a root of its own; below a new parent the flag is cleared.
    sceneObject().isKept = !newParent && Root().sceneObject().isKept;
    leaveParent();
    joinParent(newParent.Get());
    // Only after joining, since the conversion divides by the new parent's pose.
    if (keep == Keep::World) TakeWorldPose(pose);

    sceneObject().updateActive();
    if (IsAlive()) announceNewParent();
    if (oldParent) oldParent->notifyComponents(&Component::OnChildrenChanged);
    if (newParent) newParent->notifyComponents(&Component::OnChildrenChanged);
}

Transform& Transform::Root() {
    return parent ? parent->Root() : *this;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

void Transform::throwNoChildAt() {
    throw ArgumentOutOfRangeException("No child has that index.");
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (Transform* child : children) {
        if (child->Name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search below one match goes on to the next sibling: with two children named
        // "a", "a/b" is found even if only the second has a "b".
        if (Ref<Transform> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(siblings(), this) - siblings().begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = siblings();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (list[index] == this) return;
    std::erase(list, this);
    // The erase has shortened the list by one, so the clamped index is at most its end. Moving A
    // to 2 in A, B, C leaves B, C and then gives B, C, A.
    list.insert(list.begin() + index, this);
    World::Get().NoteChange();
    if (parent) parent->notifyComponents(&Component::OnChildrenChanged);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Transform::destroy() {
    throw InvalidOperationException("A transform is destroyed only with its scene object.");
}

void Transform::updateChildren() const {
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->followParent();
}

std::vector<Transform*>& Transform::siblings() const {
    return parent ? parent->children : World::Get().Roots(sceneObject().isTemplate);
}

void Transform::joinParent(Transform* newParent) {
    // Set first, because siblings() picks the list by the parent.
    parent = newParent;
    siblings().push_back(this);
    World::Get().NoteChange();
    poseChanged();
    followParent();
}

void Transform::leaveParent() {
    // From the back, where the objects that come and go most often are.
    std::vector<Transform*>& list = siblings();
    const auto found = std::find(list.rbegin(), list.rend(), this);
    // A reverse iterator's base lies one element further on, so stepping once before taking it
    // lands on the found element.
    if (found != list.rend()) list.erase(std::next(found).base());
    parent = nullptr;
    World::Get().NoteChange();
    poseChanged();
}

void Transform::poseChanged() {
    World::Get().NotePoseChange();
    worldToLocalIsStale = true;
    // Below a stale matrix all are stale already.
    if (std::exchange(localToWorldIsStale, true)) return;
    for (Transform* child : children) child->poseChanged();
}

void Transform::announceNewParent() {
    notifyComponents(&Component::OnParentChanged);
    // By index with the size read anew, as a handler may add or remove children during the walk.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->announceNewParent();
}

}  // namespace kvr::engine
