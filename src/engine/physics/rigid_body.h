#pragma once

#include "engine/maths/vector.h"
#include "engine/scene/component.h"

namespace kvr::engine {

/// A body that the physics step moves by its velocity, which forces change. Nothing collides with it.
class RigidBody final : public Component {
public:
    static void Describe(Type<RigidBody>& type);

    /// Pushes the body for the next physics step: the velocity gains force / mass times the step's length.
    void AddForce(Vector3 force) { pendingForce += force; }

    /// One physics step for every enabled body, oldest first: forces, then positions. The engine calls it after the
    /// physics-step handlers. A body whose mass is not positive ignores its forces.
    static void MoveAll();

    void OnEnable() override;
    void OnDisable() override;

    /// Metres per second, in world space.
    Vector3 velocity{0};
    float mass = 1;

private:
    void step(float seconds);

    Vector3 pendingForce{0};
};

}  // namespace kvr::engine
