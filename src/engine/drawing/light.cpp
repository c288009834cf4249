/*
 * Computes the light that reaches a surface point, and keeps each light in a shared list while it
 * is enabled. Mesh drawing walks that list for the vertices of lit materials and sums the results.
 */
#include "engine/drawing/light.h"

#include "engine/drawing/enabled_list.h"
#include "engine/maths/curve.h"

namespace kvr::engine {

void Light::Describe(Type<Light>& type) {
    type.Base<Component>()
        .Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

const std::vector<Ref<Light>>& Light::All() {
    return EnabledList<Light>::All();
}
void Light::OnEnable() {
    EnabledList<Light>::Join(*this);
}
void Light::OnDisable() {
    EnabledList<Light>::Leave(*this);
}

// The normal must have length 1, as it scales the result directly. Surfaces that face away get
// nothing.
Vector3 Light::Illuminate(Vector3 point, Vector3 normal) const {
    const Matrix4& pose = transform().LocalToWorld();
    const Vector3 forward = Normalized(Vector3(pose[2]));
    // Left unnormalised for point and spot lights, because its length is the distance for the fade
    // below.
    const Vector3 way = kind == LightKind::Directional ? forward : point - Vector3(pose[3]);
    float strength = intensity * std::max(0.0F, -Dot(Normalized(way), normal));
    // With a range of 10, a point 5 away gets half the strength.
    if (kind != LightKind::Directional) strength *= Ease(Easing::InOutSine, InverseLerp(range, 0, Magnitude(way)));
    // A spotAngle of 60 fades out 30 degrees off the axis.
    if (kind == LightKind::Spot)
        strength *= Ease(Easing::InOutSine, InverseLerp(spotAngle / 2, 0, Angle(forward, way)));
    return Vector3(color.r, color.g, color.b) * strength;
}

}  // namespace kvr::engine
