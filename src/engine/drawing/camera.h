#pragma once

#include <vector>

#include "engine/drawing/fingerprint.h"
#include "engine/maths/bounds.h"
#include "engine/maths/color.h"
#include "engine/maths/rect.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

/// Shows the world along its object's z axis. Screen points are pixels from the lower left corner, viewport points
/// run from 0 to 1 across the camera's rectangle, and the z of both is the depth in front of the camera.
class Camera : public Component {
public:
    static void Describe(Type<Camera>& type);

    /// The first enabled camera tagged "MainCamera", or else the first enabled one.
    static Ref<Camera> Main();
    /// The enabled cameras.
    static const std::vector<Ref<Camera>>& All();

    Rect PixelRect() const;
    /// Width over height.
    float Aspect() const;
    bool Sees(int layer) const { return (static_cast<unsigned>(cullingMask) >> (layer & 31) & 1U) != 0; }
    /// False when the box lies wholly outside one side of the view.
    bool Sees(const Bounds& box) const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    Vector2 ScreenToViewportPoint(Vector2 point) const;
    /// Both start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const { return ViewportPointToRay(ScreenToViewportPoint(point)); }

    /// The point from which its rays spread, in the world; very far back for an orthographic view.
    Vector3 Eye() const;
    Matrix4 WorldToClip() const;
    void AddTo(Fingerprint& print) const;

    void OnEnable() override;
    void OnDisable() override;

    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    /// Vertical, in degrees.
    float fieldOfView = 60;
    /// On a screen narrower than this the view grows taller, so that it keeps the width it has at this aspect.
    float minAspect = 0;
    float nearClipPlane = 0.3F;
    float farClipPlane = 1000;
    /// Cameras draw from the lowest depth up.
    float depth = 0;
    /// One bit for each layer that it shows.
    int cullingMask = -1;
    /// Its share of the screen.
    Rect rect{0, 0, 1, 1};
    /// A transparent one leaves what the cameras before it drew.
    Color backgroundColor = Color::Black;
    /// What lit materials receive besides the lights.
    Color ambientLight = Color::White;

private:
    /// Half the width and height of the view at a depth.
    Vector2 halfSizeAt(float distance) const;
    Matrix4 cameraToWorld() const;
};

}  // namespace kvr::engine
