#pragma once

#include <boost/describe/enum.hpp>
#include <vector>

#include "engine/drawing/fingerprint.h"
#include "engine/maths/color.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

BOOST_DEFINE_ENUM_CLASS(LightKind, Directional, Point, Spot)

/// Lights the vertices of meshes with lit materials. Directional and spot lights shine along their object's z axis.
class Light : public Component {
public:
    static void Describe(Type<Light>& type);
    static const std::vector<Ref<Light>>& All();

    /// The red, green and blue that reach a surface.
    Vector3 Illuminate(Vector3 point, Vector3 normal) const;
    void AddTo(Fingerprint& print) const { print.Add(kind, color, intensity, range, spotAngle); }

    void OnEnable() override;
    void OnDisable() override;

    LightKind kind = LightKind::Directional;
    Color color = Color::White;
    float intensity = 1;
    /// The distance at which a point or spot light has faded out.
    float range = 10;
    /// The whole cone, in degrees; the light fades towards its rim.
    float spotAngle = 60;
};

}  // namespace kvr::engine
