#pragma once

#include "engine/drawing/drawable.h"
#include "engine/maths/color.h"

namespace kvr::engine {

/// The shadow that a rounded rectangle in its object's xy plane throws on level ground. It stays on the ground as the
/// object lifts and turns, and grows softer and fainter with the height.
class GroundShadow : public Drawable {
public:
    static void Describe(Type<GroundShadow>& type);

    Placement Place() const override;
    void AddTo(Fingerprint& print) const override;
    void Draw(Painter& painter) override;

    /// These three are in the object's own units.
    Vector2 size{1};
    float cornerRadius = 0;
    float softness = 0.05F;
    /// The softness gained for each unit of height.
    float spread = 0.3F;
    Color color{0, 0, 0, 0.5F};
    /// In the world: the way that the light travels, and the ground's y.
    Vector3 lightDirection{0.2F, -1, -0.25F};
    float groundHeight = 0;

private:
    /// From the object's xy plane to the ground.
    Matrix4 projection() const;
    float currentSoftness() const;
};

}  // namespace kvr::engine
