#pragma once

#include <string_view>
#include <vector>

#include "engine/maths/vector.h"
#include "engine/scene/component.h"

namespace kvr::engine {

/// What stays as it is when an object gets another parent.
enum class Keep { World, Local };

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1};
};

/// An object's place: its pose relative to its parent, and its ordered children.
class Transform : public Component {
public:
    static void Describe(Type<Transform>& type);

    Vector3 LocalPosition() const { return localPosition; }
    virtual void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const { return LocalToWorld()[3]; }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    /// The product of the scales from the root down, which leaves out any skew.
    Vector3 LossyScale() const;
    Pose WorldPose() const { return {Position(), Rotation(), LossyScale()}; }
    void TakeWorldPose(const Pose& pose);
    Vector3 Right() const { return TransformDirection(Axis::Right); }
    Vector3 Up() const { return TransformDirection(Axis::Up); }
    Vector3 Forward() const { return TransformDirection(Axis::Forward); }
    /// About an axis of its own space.
    void Rotate(Vector3 axis, float degrees) { SetLocalRotation(localRotation * AngleAxis(degrees, axis)); }
    void LookAt(Vector3 point, Vector3 up = Axis::Up) { SetRotation(LookRotation(point - Position(), up)); }

    const Matrix4& LocalToWorld() const;
    const Matrix4& WorldToLocal() const;
    Vector3 TransformPoint(Vector3 point) const { return MultiplyPoint(LocalToWorld(), point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return MultiplyPoint(WorldToLocal(), point); }
    Vector3 TransformVector(Vector3 vector) const { return MultiplyVector(LocalToWorld(), vector); }
    Vector3 InverseTransformVector(Vector3 vector) const { return MultiplyVector(WorldToLocal(), vector); }
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return Inverse(Rotation()) * direction; }

    Ref<Transform> Parent() const { return parent; }
    /// Becomes the last child, or a root for none. Throws for a parent that lies below this transform.
    void SetParent(const Ref<Transform>& newParent, Keep keep = Keep::World);
    Transform& Root();
    /// True for the transform itself too.
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(children.size()); }
    /// The index is checked.
    Transform& Child(int index) const {
        if (index < 0 || index >= ChildCount()) throwNoChildAt();
        return *children[index];
    }
    /// A snapshot, safe to walk while the children change.
    std::vector<Ref<Transform>> Children() const { return {children.begin(), children.end()}; }
    /// The descendant at "a/b/c", active or not.
    Ref<Transform> Find(std::string_view path) const;

    int SiblingIndex() const;
    /// The index is clamped.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Null for a plain transform.
    virtual RectTransform* AsRect() { return nullptr; }

protected:
    void destroy() override;
    /// The parent, or its rectangle, has changed.
    virtual void followParent() {}
    /// The parent without a reference, for the walks that read it for every node.
    Transform* parentTransform() const { return parent; }
    void notifyComponents(void (Component::*handler)()) const { sceneObject().notify(handler); }
    void updateChildren() const;

private:
    friend class ObjectTree;
    friend class SceneObject;

    [[noreturn]] static void throwNoChildAt();
    std::vector<Transform*>& siblings() const;
    void joinParent(Transform* newParent);
    void leaveParent();
    void poseChanged();
    void announceNewParent();

    Vector3 localPosition{0};
    Quaternion localRotation;
    Vector3 localScale{1};
    mutable Matrix4 localToWorld;
    mutable bool localToWorldIsStale = true;
    mutable Matrix4 worldToLocal;
    mutable bool worldToLocalIsStale = true;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace kvr::engine
