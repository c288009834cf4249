/*
 * Converts points between world, viewport and screen, and builds the clip matrix and the culling
 * test. These share two helpers, `cameraToWorld` for the pose and `halfSizeAt` for the extent of
 * the view, so drawing and picking agree on angle, aspect and `minAspect`. Nothing is cached: each
 * call reads the transform and screen size anew. `OnEnable` and `OnDisable` maintain the list
 * behind `All` and `Main`.
 */
#include "engine/drawing/camera.h"

#include <cmath>

#include "engine/device/screen.h"
#include "engine/drawing/enabled_list.h"

namespace kvr::engine {

void Camera::Describe(Type<Camera>& type) {
    type.Base<Component>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("minAspect", &Camera::minAspect)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("ambientLight", &Camera::ambientLight);
}

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : All()) {
        if (camera->sceneObject().tag == "MainCamera") return camera;
    }
    // Null when no camera is enabled, so callers must check.
    return All().empty() ? nullptr : All().front();
}

const std::vector<Ref<Camera>>& Camera::All() {
    return EnabledList<Camera>::All();
}
void Camera::OnEnable() {
    EnabledList<Camera>::Join(*this);
}
void Camera::OnDisable() {
    EnabledList<Camera>::Leave(*this);
}

Rect Camera::PixelRect() const {
    const Vector2 screen = Screen::Size();
    return Rect::FromMinMax(rect.Min() * screen, rect.Max() * screen);
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // An empty rectangle counts as square, which avoids a division by zero.
    return pixels.IsEmpty() ? 1 : pixels.width / pixels.height;
}

bool Camera::Sees(const Bounds& box) const {
    const Matrix4 toClip = WorldToClip();
    // Matrices are indexed by column first, so a row is gathered across the four columns.
    const auto row = [&](int i) { return Vector4(toClip[0][i], toClip[1][i], toClip[2][i], toClip[3][i]); };
    for (int axis = 0; axis < 3; ++axis) {
        for (const Vector4& side : {row(3) + row(axis), row(3) - row(axis)}) {
            // How far the box extends towards the inside of this side. With normal (1, 0, 0),
            // offset 5 and centre x -7, an extent of 1 gives -7 + 5 + 1 = -1, hidden; an extent of
            // 3 gives 1, kept. Only the sign matters, so the sides need no normalising.
            const float reach = Dot(glm::abs(Vector3(side)), box.extents);
            if (Dot(side, Vector4(box.center, 1)) + reach < 0) return false;
        }
    }
    return true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 seen = MultiplyPoint(Inverse(cameraToWorld()), point);
    const Vector2 half = halfSizeAt(seen.z);
    // At 60 degrees and depth 10 the half height is 5.77, so a point 2.89 up lands at 0.75. A
    // perspective view has no size at depth 0 and answers 0, 0; behind the camera the size is
    // negative and mirrors the point, so check z first.
    return {half.y == 0 ? Vector2(0) : Vector2(seen) / half / 2.0F + 0.5F, seen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    return MultiplyPoint(cameraToWorld(), {(Vector2(point) * 2.0F - 1.0F) * halfSizeAt(point.z), point.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    const Vector3 viewport = WorldToViewportPoint(point);
    return {PixelRect().Min() + Vector2(viewport) * PixelRect().Size(), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    return ViewportToWorldPoint({ScreenToViewportPoint(point), point.z});
}

Vector2 Camera::ScreenToViewportPoint(Vector2 point) const {
    const Rect pixels = PixelRect();
    return pixels.IsEmpty() ? Vector2(0) : (point - pixels.Min()) / pixels.Size();
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Vector3 near = ViewportToWorldPoint({point, nearClipPlane});
    // The direction passed on spans near to far plane and is not of unit length.
    return {near, ViewportToWorldPoint({point, farClipPlane}) - near};
}

Vector3 Camera::Eye() const {
    return transform().Position() - transform().Forward() * (orthographic ? 1000 * farClipPlane : 0);
}

Matrix4 Camera::WorldToClip() const {
    // In perspective this is the slope of the view's edge, as the division by w, which equals the
    // depth, does the rest.
    const Vector2 half = halfSizeAt(1);
    const float range = farClipPlane - nearClipPlane;
    const float middle = (farClipPlane + nearClipPlane) / range;
    Matrix4 projection(1);
    projection[0].x = 1 / half.x;
    projection[1].y = 1 / half.y;
    // Both forms map the near plane to -1 and the far plane to 1, and need the two to differ. With
    // near 1 and far 3, perspective gives (2 * 1 - 3) / 1 = -1 and (2 * 3 - 3) / 3 = 1.
    projection[2] = orthographic ? Vector4(0, 0, 2 / range, 0) : Vector4(0, 0, middle, 1);
    projection[3] =
        orthographic ? Vector4(0, 0, -middle, 1) : Vector4(0, 0, -2 * farClipPlane * nearClipPlane / range, 0);
    return projection * Inverse(cameraToWorld());
}

// Covers the described fields but not the pose or the screen size. A new field that affects the
// picture belongs here too.
void Camera::AddTo(Fingerprint& print) const {
    print.Add(orthographic, orthographicSize, fieldOfView, minAspect, nearClipPlane, farClipPlane);
    print.Add(depth, cullingMask, rect, backgroundColor, ambientLight);
}

Vector2 Camera::halfSizeAt(float distance) const {
    const float height = orthographic ? orthographicSize : distance * std::tan(fieldOfView * Deg2Rad / 2);
    const float aspect = Aspect();
    // With `minAspect` 1.5 on an aspect of 0.75 the factor is 2: half height 5 becomes 10, and
    // half width 7.5 equals 1.5 * 5.
    return Vector2(aspect, 1) * (height * std::max(1.0F, minAspect / aspect));
}

Matrix4 Camera::cameraToWorld() const {
    // Scale is fixed at 1, so a scaled parent does not stretch the view.
    return TRS(transform().Position(), transform().Rotation(), Vector3(1));
}

}  // namespace kvr::engine
