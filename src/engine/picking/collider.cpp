#include "engine/picking/collider.h"

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/enabled_list.h"
#include "engine/input/input.h"

namespace kvr::engine {
namespace {

using Handler = IColliderPointerHandler;

std::optional<RaycastHit> hitOf(BoxCollider& box, const Ray& ray, float maxDistance, int layerMask) {
    if ((static_cast<unsigned>(layerMask) >> (box.sceneObject().layer & 31) & 1U) == 0) return std::nullopt;
    const Matrix4 toLocal = box.transform().WorldToLocal();
    const Ray local(MultiplyPoint(toLocal, ray.origin), MultiplyVector(toLocal, ray.direction));
    const std::optional<float> entry = Bounds::FromCenterSize(box.center, box.size).IntersectRay(local);
    if (!entry || !(*entry >= 0) || local.direction == Vector3(0)) return std::nullopt;

    const Vector3 fromCenter = local.GetPoint(*entry) - box.center;
    const Vector3 beyond = glm::abs(fromCenter) - glm::abs(box.size) / 2.0F;
    const int face = beyond.x >= beyond.y && beyond.x >= beyond.z ? 0 : (beyond.y >= beyond.z ? 1 : 2);
    Vector3 normal(0);
    normal[face] = fromCenter[face] < 0 ? -1 : 1;
    const Vector3 point = box.transform().TransformPoint(local.GetPoint(*entry));
    const float distance = Distance(point, ray.origin);
    if (distance > maxDistance) return std::nullopt;
    return RaycastHit{box, point, box.transform().TransformDirection(normal), distance};
}

struct Pointer {
    std::optional<Vector2> position;
    bool wentDown = false;
    bool wentUp = false;
};

Pointer readPointer() {
    if (!Input::Touches().empty()) {
        const Touch& touch = Input::Touches().front();
        return {touch.position, touch.phase == TouchPhase::Began,
                touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled};
    }
    if (!Input::MousePresent()) return {};
    return {Input::MousePosition(), Input::MouseWentDown(0), Input::MouseWentUp(0)};
}

Ref<SceneObject> objectAt(Vector2 screenPoint) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return nullptr;
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint), camera->farClipPlane,
                                      camera->cullingMask & Physics::DefaultRaycastLayers);
    return hit ? &hit->collider->sceneObject() : nullptr;
}

void send(const Ref<SceneObject>& object, void (Handler::*callback)()) {
    if (!object || !object->ActiveInHierarchy()) return;
    for (const Ref<Handler>& handler : object->GetComponents<Handler>()) {
        if (handler) Log::Guard([&] { (*handler.*callback)(); }, object.Get());
    }
}

struct PointedAt {
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
};

}  // namespace

void BoxCollider::Describe(Type<BoxCollider>& type) {
    type.Base<Component>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::OnEnable() {
    EnabledList<BoxCollider>::Join(*this);
}

void BoxCollider::OnDisable() {
    EnabledList<BoxCollider>::Leave(*this);
}

void Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int layerMask) {
    for (const Ref<BoxCollider>& box : EnabledList<BoxCollider>::All()) {
        if (auto hit = hitOf(*box, ray, maxDistance, layerMask)) hits.push_back(*std::move(hit));
    }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    for (const Ref<BoxCollider>& box : EnabledList<BoxCollider>::All()) {
        if (auto hit = hitOf(*box, ray, nearest ? nearest->distance : maxDistance, layerMask)) nearest = std::move(hit);
    }
    return nearest;
}

void Physics::SendPointerCallbacks() {
    PointedAt& state = Global<PointedAt>::Get();
    if (EnabledList<BoxCollider>::All().empty() && !state.hovered && !state.pressed) return;
    const Pointer pointer = readPointer();
    const Ref<SceneObject> under = pointer.position ? objectAt(*pointer.position) : nullptr;
    if (under != state.hovered) {
        send(std::exchange(state.hovered, under), &Handler::OnColliderExit);
        send(under, &Handler::OnColliderEnter);
    }
    if (pointer.wentDown) send(state.pressed = under, &Handler::OnColliderDown);
    if (pointer.wentUp) {
        send(std::exchange(state.pressed, nullptr), &Handler::OnColliderUp);
    } else if (!pointer.wentDown) {
        send(state.pressed, &Handler::OnColliderDrag);
    }
}

}  // namespace kvr::engine
