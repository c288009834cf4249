#include "engine/physics/rigid_body.h"

#include "engine/base/log.h"
#include "engine/drawing/enabled_list.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace kvr::engine {

void RigidBody::Describe(Type<RigidBody>& type) {
    type.Base<Component>().Field("velocity", &RigidBody::velocity).Field("mass", &RigidBody::mass);
}

void RigidBody::OnEnable() {
    EnabledList<RigidBody>::Join(*this);
}

void RigidBody::OnDisable() {
    EnabledList<RigidBody>::Leave(*this);
    pendingForce = Vector3(0);
}

void RigidBody::MoveAll() {
    const float seconds = Time::FixedDelta();
    // A body may be disabled or destroyed by another's move, so walk a copy.
    const std::vector<Ref<RigidBody>> bodies = EnabledList<RigidBody>::All();
    for (const Ref<RigidBody>& body : bodies) {
        if (body) Log::Guard([&] { body->step(seconds); }, body.Get());
    }
}

void RigidBody::step(float seconds) {
    if (mass > 0) velocity += pendingForce / mass * seconds;
    pendingForce = Vector3(0);
    transform().SetPosition(transform().Position() + velocity * seconds);
}

}  // namespace kvr::engine
