/*
 * Carries a pooled effect from spawn to despawn: Init sets it up for each use, and FXDespawn hands
 * it back through its pool item. The pool item's despawn event raises a counter, which serves as
 * the identity of the current spawn. The timed despawn and the signal wait both record that
 * counter and compare it later, so neither acts on a later use of the same unit.
 */
#include "boardview/effects/fx_unit.h"

#include <memory>

#include "commands/runners/command_util.h"
#include "core/logging/debug.h"
#include "core/text/to_text.h"

namespace kvr::boardview {

using engine::Ref;
using engine::Routine;

namespace {

/// Despawns the unit after the time, unless that spawn has ended by then.
Routine despawnLater(Ref<FXUnit> unit, int spawn, float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    // If the timer recorded spawn 2 and the unit was despawned early and reused, the counter is 3
    // and the new use keeps running.
    if (unit && unit->IsSpawn(spawn)) unit->FXDespawn();
}

}  // namespace

void FXUnit::Describe(engine::Type<FXUnit>& type) {
    type.Base<Component>()
        .Field("despawnAfter", &FXUnit::despawnAfter)
        .Field("position", &FXUnit::position)
        .Field("OnAnimationSignal", &FXUnit::OnAnimationSignal)
        .Operation("FXDespawn", &FXUnit::FXDespawn)
        .Operation("TransitionOut", &FXUnit::TransitionOut)
        .Operation("Detach", &FXUnit::Detach)
        .Operation("AnimationSignal", &FXUnit::AnimationSignal);
}

void FXUnit::Init() {
    // Init runs again on reuse, so the handler is added only when the pool item is first found.
    if (!poolable) {
        poolable = GetComponent<ui::PoolableItem>();
        if (poolable) poolable->OnDespawn.Add(this, &FXUnit::onDespawn);
    }
    if (!anim) anim = GetComponent<engine::Animator>();
    // Detaching comes before the reset below: it keeps the world placement, so a scale inherited
    // from the parent would otherwise be written back into the local values.
    if (position != FXPosition::Local) Detach();
    if (position == FXPosition::GlobalIndependent) {
        transform().SetLocalScale(engine::Vector3(1));
        transform().SetLocalRotation(engine::Quaternion());
    }
    if (despawnAfter > 0) DespawnAfter(despawnAfter);
}

void FXUnit::DespawnAfter(float seconds) {
    if (!sceneObject().ActiveInHierarchy()) {
        FXDespawn();
        return;
    }
    commands::CommandUtil::Execute(despawnLater(this, despawns, seconds));
}

void FXUnit::FXDespawn() {
    if (!poolable) {
        core::Debug::LogError("[FXUnit] Cannot despawn, no poolable on " + core::ToText(*this), this);
        return;
    }
    poolable->Despawn();
}

void FXUnit::TransitionOut() {
    if (anim) anim->SetTrigger("Out");
}

void FXUnit::SetBool(const std::string& key, bool value) {
    if (!key.empty() && anim) anim->SetBool(key, value);
}

void FXUnit::Detach() {
    transform().SetParent(nullptr, engine::Keep::World);
}

void FXUnit::AnimationSignal(std::string signal) {
    OnAnimationSignal.Raise(std::move(signal));
}

Routine FXUnit::WaitForSignal(std::string signal) {
    const int spawn = despawns;
    auto received = std::make_shared<bool>(false);
    const engine::Subscription listening = OnAnimationSignal.Subscribe([received, signal](const std::string& raised) {
        if (raised == signal) *received = true;
    });
    // Ends without the signal too once the spawn is over, and the caller is not told which
    // happened.
    do {
        co_yield engine::NextFrame;
    } while (!*received && IsSpawn(spawn));
}

void FXUnitWithLabel::Describe(engine::Type<FXUnitWithLabel>& type) {
    type.Base<FXUnit>().Field("label", &FXUnitWithLabel::label);
}

}  // namespace kvr::boardview
